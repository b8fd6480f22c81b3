// The settings readers (file content and inline block) and parser.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reporting/settings.h"

// Runs the same bytes through both readers and parses what each returns; the parse results are
// dropped, so only a crash or an overlong line from the file reader counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto from_file = reporting::SettingsFileLines(bytes, "report.cfg");
  for (const auto& line : from_file.lines) {
    if (line.size() > reporting::kMaxSettingsLine) __builtin_trap();
  }
  (void)reporting::ParseSettings(from_file.lines, "loc");
  // The '=' in front means that even an empty input hands the block reader one character.
  auto from_block = reporting::SettingsBlockLines("=" + bytes);
  (void)reporting::ParseSettings(from_block, "loc");
  return 0;
}
