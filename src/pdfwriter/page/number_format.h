// Numbers as PDF writes them: plain decimals, at most three places, no exponent.
#pragma once

#include <array>
#include <cstdint>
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

// FormatNumber with the texts of recent numbers kept, for numbers that come back again and again:
// a table's column edges, the baseline the cells of a row share. Equal numbers format to the same
// text, so a kept text changes no byte.
class NumberTexts {
 public:
  // As FormatNumber.
  char* Format(char* out, double value);

 private:
  // Each number has one slot, chosen by its bits: a kept text is found in one look. Two numbers
  // that share a slot cost only their formatting; with this many slots a table's dozen column
  // edges rarely do.
  static constexpr int kSlotBits = 8;
  struct Kept {
    double value = 0;
    uint8_t length = 1;
    char text[kMaxNumberLength] = {'0'};
  };
  // Starts as 0 in every slot, which is right too.
  std::array<Kept, size_t{1} << kSlotBits> kept_{};
};

}  // namespace pdf
