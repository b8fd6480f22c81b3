// The signature reader, parser and thinning: every point must be finite, and pen-down only when
// both coordinates are non-zero; a thinned list stays within its limit, keeps the order of the
// points it takes and draws as many strokes as the original draws (within what the limit allows).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reporting/signatures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto lines = reporting::SplitSignatureLines(bytes);
  if (!lines.ok()) return 0;  // Only more lines than the limit, which a fuzz input never holds.
  auto points = reporting::ParseSignatures(lines.value());
  if (points.size() != lines.value().size()) __builtin_trap();
  for (const auto& point : points) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) __builtin_trap();
    if (point.visible != (point.x != 0 && point.y != 0)) __builtin_trap();
  }
  // A small limit, so that short inputs are thinned too.
  constexpr size_t kLimit = 64;
  auto thinned = reporting::ThinSignature(points, kLimit);
  if (points.size() <= kLimit) {
    if (thinned.size() != points.size()) __builtin_trap();
    return 0;
  }
  if (thinned.size() > kLimit) __builtin_trap();
  size_t at = 0;  // Each thinned point is a later point of the original list.
  for (const auto& point : thinned) {
    while (at < points.size() && !(points[at].x == point.x && points[at].y == point.y &&
                                   points[at].visible == point.visible)) {
      ++at;
    }
    if (at == points.size()) __builtin_trap();
    ++at;
  }
  auto drawn_strokes = [](const reporting::SignaturePoints& list) {
    size_t strokes = 0;
    for (size_t i = 1; i < list.size(); ++i) {
      if (list[i].visible && list[i - 1].visible && (i == 1 || !list[i - 2].visible)) ++strokes;
    }
    return strokes;
  };
  size_t before = drawn_strokes(points);
  size_t after = drawn_strokes(thinned);
  if (after != std::min(before, (kLimit + 1) / 3)) __builtin_trap();
  return 0;
}
