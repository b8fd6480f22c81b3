#include "reporting/signatures.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace reporting {
namespace {

// Splits at every LF; the text after the last LF is a line too, so "a\n" gives "a" and "".
// A CR ending a line belongs to a CR LF line end (or is the last byte of the text) and is dropped,
// so signatures saved with Windows line ends still draw.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (last) return lines;
    start = end + 1;
  }
}

// A coordinate in plain decimal notation (optional sign, digits, optional fraction and exponent),
// read in full and locale-free. Anything else, and any value that is not finite, reads as 0 so that
// it turns the point into a pen-up point and never reaches the drawing.
double ReadCoordinate(std::string_view field) {
  // from_chars takes a '-' but not a '+'; a '+' may not be followed by another sign.
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    if (!field.empty() && field.front() == '-') return 0;
  }
  double value = 0;
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  return value;
}

SigPoint ParsePoint(std::string_view line) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return SigPoint{};
  std::string_view rest = line.substr(comma + 1);
  double x = ReadCoordinate(line.substr(0, comma));
  double y = ReadCoordinate(rest.substr(0, rest.find(',')));
  // Negative zero compares equal to zero, so it is pen-up too.
  return SigPoint{x, y, x != 0 && y != 0};
}

}  // namespace

std::vector<std::string> ReadCSVSigFile(std::string_view text) { return SplitLines(text); }

SigPoints ParseSignatures(const std::vector<std::string>& lines) {
  SigPoints points;
  points.reserve(lines.size());
  for (const std::string& line : lines) points.push_back(ParsePoint(line));
  return points;
}

}  // namespace reporting
