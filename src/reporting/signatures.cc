#include "reporting/signatures.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <string_view>

namespace reporting {
namespace {

// Splits at every LF; the text after the last LF is a line too, so "a\n" gives "a" and "".
// A CR ending a line belongs to a CR LF line end (or is the last byte of the text) and is dropped,
// so signatures saved with Windows line ends still draw.
base::Result<std::vector<std::string>> SplitLines(std::string_view text) {
  const size_t written = SignatureLinesWritten(text);
  if (written > kMaxSignatureLines) {
    return base::Status::Refusal("the signature has " + std::to_string(written) +
                                 " lines, more than the limit of " +
                                 std::to_string(kMaxSignatureLines));
  }
  std::vector<std::string> lines;
  lines.reserve(written + 1);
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

// The common form of a pen position, "digits[.digits]" with at most 15 digits, read exactly as
// from_chars reads it at a fraction of the cost: the digits as one integer and the power of ten
// that divides it are both exact doubles, so the one division rounds the decimal correctly, as
// from_chars does. False for any other form.
bool ReadShortDecimal(std::string_view field, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (field.empty() || field.size() > 16) return false;
  uint64_t digits = 0;
  int count = 0;
  int places = -1;  // digits after the point, once there is one
  for (char c : field) {
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      ++count;
      if (places >= 0) ++places;
    } else if (c == '.' && places < 0) {
      places = 0;
    } else {
      return false;
    }
  }
  if (count == 0 || count > 15) return false;
  value = static_cast<double>(digits) / kPowersOfTen[std::max(places, 0)];
  return true;
}

// A coordinate in plain decimal notation (optional sign, digits, optional fraction and exponent),
// read in full and locale-free. Anything else, and any value that is not finite, reads as 0 so that
// it turns the point into a pen-up point and never reaches the drawing.
double ReadCoordinate(std::string_view field) {
  double value = 0;
  if (ReadShortDecimal(field, value)) return value;
  // from_chars takes a '-' but not a '+'; a '+' may not be followed by another sign.
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    if (!field.empty() && field.front() == '-') return 0;
  }
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
  return value;
}

SignaturePoint ParsePoint(std::string_view line) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return SignaturePoint{};
  std::string_view rest = line.substr(comma + 1);
  double x = ReadCoordinate(line.substr(0, comma));
  double y = ReadCoordinate(rest.substr(0, rest.find(',')));
  // Negative zero compares equal to zero, so it is pen-up too.
  return SignaturePoint{x, y, x != 0 && y != 0};
}

// The visible points of one stroke, from `first` to `last` (positions in the list, last > first).
struct Stroke {
  size_t first;
  size_t last;
};

// The strokes that draw something: runs of at least two visible points.
std::vector<Stroke> DrawnStrokes(const SignaturePoints& points) {
  std::vector<Stroke> strokes;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!points[i].visible) continue;
    size_t last = i;
    while (last + 1 < points.size() && points[last + 1].visible) ++last;
    if (last > i) strokes.push_back({i, last});
    i = last;
  }
  return strokes;
}

// Whether item `k` of `total` is one of `keep` items picked at even steps (exactly `keep` are).
bool PickedEvenly(size_t k, size_t keep, size_t total) {
  const uint64_t before = static_cast<uint64_t>(k) * keep / total;
  const uint64_t after = static_cast<uint64_t>(k + 1) * keep / total;
  return after > before;
}

std::vector<Stroke> KeepStrokesEvenly(const std::vector<Stroke>& strokes, size_t keep) {
  if (strokes.size() <= keep) return strokes;
  std::vector<Stroke> kept;
  kept.reserve(keep);
  for (size_t j = 0; j < strokes.size(); ++j) {
    if (PickedEvenly(j, keep, strokes.size())) kept.push_back(strokes[j]);
  }
  return kept;
}

}  // namespace

SignaturePoints ThinSignature(const SignaturePoints& points, size_t max_points) {
  if (points.size() <= max_points) return points;
  // A stroke needs its two ends, and a pen lift before the next stroke.
  const std::vector<Stroke> strokes = KeepStrokesEvenly(DrawnStrokes(points), (max_points + 1) / 3);
  const size_t essential = strokes.empty() ? 0 : strokes.size() * 3 - 1;
  size_t between = 0;
  for (const Stroke& stroke : strokes) between += stroke.last - stroke.first - 1;
  const size_t keep_between = std::min(between, max_points - essential);

  SignaturePoints thinned;
  thinned.reserve(essential + keep_between);
  size_t k = 0;
  for (size_t j = 0; j < strokes.size(); ++j) {
    const Stroke& stroke = strokes[j];
    if (j > 0) thinned.push_back(points[stroke.first - 1]);  // The pen lift that begins it.
    thinned.push_back(points[stroke.first]);
    for (size_t i = stroke.first + 1; i < stroke.last; ++i) {
      if (PickedEvenly(k++, keep_between, between)) thinned.push_back(points[i]);
    }
    thinned.push_back(points[stroke.last]);
  }
  return thinned;
}

base::Result<std::vector<std::string>> SplitSignatureLines(std::string_view text) {
  return SplitLines(text);
}

size_t SignatureLinesWritten(std::string_view text) {
  const size_t pieces = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  // A file of n lines each ending in LF has n lines.
  return text.ends_with('\n') ? pieces - 1 : pieces;
}

namespace {

// Calls `visit(point)` for the point of every line of `text`, split as SplitLines splits it.
template <typename Visit>
void ForEachPoint(std::string_view text, Visit visit) {
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(ParsePoint(line));
    if (last) return;
    start = end + 1;
  }
}

// DrawnStrokes, built as the points go by.
class StrokeFinder {
 public:
  void Add(const SignaturePoint& point) {
    if (point.visible) {
      if (run_length_++ == 0) run_first_ = index_;
    } else {
      EndRun();
    }
    ++index_;
  }
  std::vector<Stroke> Finish() {
    EndRun();
    return std::move(strokes_);
  }
  size_t Count() const { return index_; }

 private:
  void EndRun() {
    if (run_length_ >= 2) strokes_.push_back({run_first_, run_first_ + run_length_ - 1});
    run_length_ = 0;
  }
  std::vector<Stroke> strokes_;
  size_t index_ = 0;
  size_t run_first_ = 0;
  size_t run_length_ = 0;
};

}  // namespace

base::Result<SignatureReading> ReadSignaturePoints(std::string_view text, size_t max_points) {
  // Refused before a line is made.
  if (SignatureLinesWritten(text) > kMaxSignatureLines) return SplitLines(text).status();

  SignatureReading reading;
  StrokeFinder finder;
  ForEachPoint(text, [&](const SignaturePoint& point) { finder.Add(point); });
  reading.read = finder.Count();
  if (reading.read <= max_points) {
    reading.points.reserve(reading.read);
    ForEachPoint(text, [&](const SignaturePoint& point) { reading.points.push_back(point); });
    return reading;
  }
  // ThinSignature's choice, made on the second pass point by point: the kept strokes' pen lifts
  // and ends, and the points between them picked evenly.
  const std::vector<Stroke> strokes = KeepStrokesEvenly(finder.Finish(), (max_points + 1) / 3);
  const size_t essential = strokes.empty() ? 0 : strokes.size() * 3 - 1;
  size_t between = 0;
  for (const Stroke& stroke : strokes) between += stroke.last - stroke.first - 1;
  const size_t keep_between = std::min(between, max_points - essential);
  reading.points.reserve(essential + keep_between);
  size_t index = 0;
  size_t j = 0;  // The kept stroke the points reach.
  size_t k = 0;  // Points between stroke ends met so far.
  ForEachPoint(text, [&](const SignaturePoint& point) {
    const size_t i = index++;
    while (j < strokes.size() && i > strokes[j].last) ++j;
    if (j == strokes.size()) return;
    const Stroke& stroke = strokes[j];
    if ((j > 0 && i + 1 == stroke.first) || i == stroke.first || i == stroke.last) {
      reading.points.push_back(point);
    } else if (i > stroke.first && i < stroke.last && PickedEvenly(k++, keep_between, between)) {
      reading.points.push_back(point);
    }
  });
  return reading;
}

SignaturePoints ParseSignatures(const std::vector<std::string>& lines) {
  SignaturePoints points;
  points.reserve(lines.size());
  for (const std::string& line : lines) points.push_back(ParsePoint(line));
  return points;
}

}  // namespace reporting
