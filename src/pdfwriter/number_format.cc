#include "pdfwriter/number_format.h"

#include <charconv>
#include <cmath>

namespace pdf {

void AppendNumber(std::string& out, double value) {
  // Far beyond any page coordinate; keeps the fixed-point text short and finite.
  constexpr double kLimit = 1e9;
  if (std::isnan(value)) value = 0;
  if (value > kLimit) value = kLimit;
  if (value < -kLimit) value = -kLimit;

  char buffer[32];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  (void)ec;  // Cannot fail: the buffer holds any clamped value.
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  // Values that round to zero from below would read "-0".
  if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
    out.push_back('0');
    return;
  }
  out.append(buffer, end);
}

}  // namespace pdf
