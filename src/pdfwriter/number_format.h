// Numbers as PDF writes them: plain decimals, at most three places, no exponent.
#pragma once

#include <string>

namespace pdf {

// Appends `value` rounded to three decimal places with trailing zeros trimmed ("42.835", "12",
// "-0.5"). NaN becomes 0 and huge magnitudes are clamped: the output is always a valid PDF number.
void AppendNumber(std::string& out, double value);

}  // namespace pdf
