// Numbers as PDF writes them: plain decimals, at most three places, no exponent.
#pragma once

#include <string>

namespace pdf {

// Room FormatNumber needs at most at `out` (it may write past the end it returns, within the room).
inline constexpr int kMaxNumberLength = 24;

// Writes `value` rounded to three decimal places with trailing zeros trimmed ("42.835", "12",
// "-0.5") at `out` and returns the end. A number that is not finite (NaN, an infinity) becomes 0, and
// magnitudes are clamped to 32,767: the output is always a number every reader takes as it is.
char* FormatNumber(char* out, double value);

// Appends FormatNumber's text to `out`.
void AppendNumber(std::string& out, double value);

}  // namespace pdf
