#include "pdfwriter/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pdf {
namespace {

// `value` rounded to the nearest whole number, halves away from zero, as std::llround does but
// without the library call (numbers are most of what a page holds). The part of a double after
// its point is exact, so the comparison with one half is too.
int RoundHalfAwayFromZero(double value) {
  int whole = static_cast<int>(value);  // Towards zero.
  const double rest = value - whole;
  if (rest >= 0.5) ++whole;
  if (rest <= -0.5) --whole;
  return whole;
}

}  // namespace

char* FormatNumber(char* out, double value) {
  // The range every reader accepts for a real number; a page reaches only a few thousand points,
  // and readers that meet a larger number drop or misdraw what holds it.
  constexpr double kLimit = 32767;
  if (!std::isfinite(value)) value = 0;
  if (value > kLimit) value = kLimit;
  if (value < -kLimit) value = -kLimit;

  // Whole thousandths, formatted as integers: several times faster than floating-point to_chars.
  int thousandths = RoundHalfAwayFromZero(value * 1000);
  if (thousandths < 0) {
    *out++ = '-';
    thousandths = -thousandths;
  }
  out = std::to_chars(out, out + kMaxNumberLength, thousandths / 1000).ptr;
  const int fraction = thousandths % 1000;
  if (fraction == 0) return out;
  const char digits[3] = {static_cast<char>('0' + fraction / 100),
                          static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10)};
  int length = 3;
  while (digits[length - 1] == '0') --length;  // The fraction is not 0, so a digit stays.
  *out++ = '.';
  return std::copy_n(digits, length, out);
}

void AppendNumber(std::string& out, double value) {
  char buffer[kMaxNumberLength];
  out.append(buffer, FormatNumber(buffer, value));
}

}  // namespace pdf
