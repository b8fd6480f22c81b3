#include "pdfwriter/page/number_format.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, ThreeDecimalsAtMostAndNeverAnInvalidNumber) {
  struct Case {
    double value;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0, "0"},           {12, "12"},         {42.835, "42.835"}, {841.89, "841.89"},
      {0.567, "0.567"},   {-0.5, "-0.5"},     {1.0 / 3, "0.333"}, {2.0 / 3, "0.667"},
      {-0.0001, "0"},     {-0.0, "0"},        {100, "100"},       {NAN, "0"},
      {1e300, "32767"},   {-1e300, "-32767"}, {32767.4, "32767"}, {-32766.5, "-32766.5"},
      {INFINITY, "0"},    {-INFINITY, "0"},
      // Halves round away from zero, as the double holds them: 4.0005 is a little below its half.
      {0.0005, "0.001"},  {-0.0005, "-0.001"}, {2.0005, "2.001"},  {4.0005, "4"},
      {12.3445, "12.345"}, {0.00049999, "0"},  {32766.9995, "32767"}, {-32766.9995, "-32767"},
  };
  for (const Case& c : cases) {
    std::string out = "x ";
    pdf::AppendNumber(out, c.value);
    EXPECT_EQ(out, "x " + c.text) << c.value;
  }
}

std::string Formatted(double value) {
  std::string out;
  pdf::AppendNumber(out, value);
  return out;
}

// Kept texts are handed out only for the number they were made for: columns and baselines that
// come back, numbers that differ in the last bit, zeros of both signs and numbers that are no number.
TEST(NumberFormat, KeptTextsAreTheFormattedTexts) {
  std::vector<double> values = {0.0, -0.0, 12.5, 12.5, std::nextafter(12.5, 13.0), 12.5,
                                std::nan(""), std::nan(""), 1e300, -1e300, 0.0005, -0.0005};
  std::mt19937_64 random(15);
  std::uniform_int_distribution<int> column(0, 20);
  for (int i = 0; i < 10000; ++i) values.push_back(28.35 + 40.5 * column(random));
  pdf::NumberTexts texts;
  for (double value : values) {
    char out[pdf::kMaxNumberLength];
    const std::string kept(out, texts.Format(out, value));
    EXPECT_EQ(kept, Formatted(value)) << std::hexfloat << value;
  }
}

}  // namespace
