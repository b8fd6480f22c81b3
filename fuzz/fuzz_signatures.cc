// The signature reader and parser: every point must be finite, and pen-down only when both
// coordinates are non-zero.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reporting/signatures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto lines = reporting::ReadCSVSigFile(bytes);
  auto points = reporting::ParseSignatures(lines);
  if (points.size() != lines.size()) __builtin_trap();
  for (const auto& point : points) {
    if (!std::isfinite(point.X) || !std::isfinite(point.Y)) __builtin_trap();
    if (point.Vis != (point.X != 0 && point.Y != 0)) __builtin_trap();
  }
  return 0;
}
