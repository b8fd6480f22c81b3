#include "pdfwriter/page/number_format.h"

#include <cmath>
#include <cstring>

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

// Writes the decimal digits of `whole` (0 to 32,767) at `out` and returns the end.
char* AppendWholeNumber(char* out, int whole) {
  const int digits = whole < 10 ? 1 : whole < 100 ? 2 : whole < 1000 ? 3 : whole < 10000 ? 4 : 5;
  for (char* at = out + digits; at != out; whole /= 10) *--at = static_cast<char>('0' + whole % 10);
  return out + digits;
}

}  // namespace

char* FormatNumber(char* out, double value) {
  // The range every reader accepts for a real number; a page reaches only a few thousand points,
  // and readers that meet a larger number drop or misdraw what holds it.
  constexpr double kLimit = 32767;
  if (!std::isfinite(value)) value = 0;
  if (value > kLimit) value = kLimit;
  if (value < -kLimit) value = -kLimit;

  // Whole thousandths, written as integers: several times faster than floating-point to_chars.
  int thousandths = RoundHalfAwayFromZero(value * 1000);
  if (thousandths < 0) {
    *out++ = '-';
    thousandths = -thousandths;
  }
  out = AppendWholeNumber(out, thousandths / 1000);
  const int fraction = thousandths % 1000;
  if (fraction == 0) return out;
  // All three places are written (there is room); the end leaves out the trailing zeros.
  out[0] = '.';
  out[1] = static_cast<char>('0' + fraction / 100);
  out[2] = static_cast<char>('0' + fraction / 10 % 10);
  out[3] = static_cast<char>('0' + fraction % 10);
  const int places = fraction % 100 == 0 ? 1 : fraction % 10 == 0 ? 2 : 3;
  return out + 1 + places;
}

void AppendNumber(std::string& out, double value) {
  char buffer[kMaxNumberLength];
  out.append(buffer, FormatNumber(buffer, value));
}

char* NumberTexts::Format(char* out, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Fibonacci hashing of the bits folded in half: numbers a few points apart differ in their high
  // bits, which the product alone would carry only into its low bits.
  bits ^= bits >> 32;
  Kept& kept = kept_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
  if (kept.value != value) {  // Also for NaN, which is written as 0 each time.
    kept.value = value;
    kept.length = static_cast<uint8_t>(FormatNumber(kept.text, value) - kept.text);
  }
  std::memcpy(out, kept.text, kMaxNumberLength);  // The whole room: a copy of fixed size.
  return out + kept.length;
}

}  // namespace pdf
