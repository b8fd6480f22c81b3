#include "pdfwriter/number_format.h"

#include <charconv>
#include <cmath>

namespace pdf {

char* FormatNumber(char* out, double value) {
  // The range every reader accepts for a real number; a page reaches only a few thousand points,
  // and readers that meet a larger number drop or misdraw what holds it.
  constexpr double kLimit = 32767;
  if (!std::isfinite(value)) value = 0;
  if (value > kLimit) value = kLimit;
  if (value < -kLimit) value = -kLimit;

  // Whole thousandths, formatted as integers: several times faster than floating-point to_chars,
  // and numbers are most of what a page holds.
  long long thousandths = std::llround(value * 1000);
  if (thousandths < 0) {
    *out++ = '-';
    thousandths = -thousandths;
  }
  out = std::to_chars(out, out + kMaxNumberLength, thousandths / 1000).ptr;
  int fraction = static_cast<int>(thousandths % 1000);
  if (fraction != 0) {
    *out++ = '.';
    int divisor = 100;
    while (fraction != 0) {
      *out++ = static_cast<char>('0' + fraction / divisor);
      fraction %= divisor;
      divisor /= 10;
    }
  }
  return out;
}

void AppendNumber(std::string& out, double value) {
  char buffer[kMaxNumberLength];
  out.append(buffer, FormatNumber(buffer, value));
}

}  // namespace pdf
