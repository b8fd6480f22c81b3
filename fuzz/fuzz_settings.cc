// The settings reader (file and inline forms) and parser.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "reporting/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ostringstream out;
  auto from_file = reporting::ReadSettingsFile(fuzz::WriteScratchFile(bytes, ".cfg"), out);
  for (const auto& line : from_file.lines) {
    if (line.size() > reporting::kMaxSettingsLine) __builtin_trap();
  }
  (void)reporting::ParseSettings(from_file.lines, "loc");
  auto from_block = reporting::ReadSettingsFile("=" + bytes, out);
  (void)reporting::ParseSettings(from_block.lines, "loc");
  return 0;
}
