// Numbers as PDF writes them: plain decimals, at most three places, no exponent.
#pragma once

#include <string>

namespace pdf {

// Room FormatNumber needs at most.
inline constexpr int kMaxNumberLength = 24;

// Writes `value` rounded to three decimal places with trailing zeros trimmed ("42.835", "12",
// "-0.5") at `out` and returns the end. NaN becomes 0 and huge magnitudes are clamped: the output
// is always a valid PDF number.
char* FormatNumber(char* out, double value);

// Appends FormatNumber's text to `out`.
void AppendNumber(std::string& out, double value);

}  // namespace pdf
