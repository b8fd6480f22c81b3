#include "pdfwriter/page/number_format.h"

#include <algorithm>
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
  };
  for (const Case& c : cases) {
    std::string out = "x ";
    pdf::AppendNumber(out, c.value);
    EXPECT_EQ(out, "x " + c.text) << c.value;
  }
}

// The formatter as first written, with the library's rounding: the faster one must give the same
// text for every value.
std::string FormattedWithLibraryRounding(double value) {
  if (!std::isfinite(value)) value = 0;
  value = std::clamp(value, -32767.0, 32767.0);
  long long thousandths = std::llround(value * 1000);
  std::string text;
  if (thousandths < 0) {
    text.push_back('-');
    thousandths = -thousandths;
  }
  text += std::to_string(thousandths / 1000);
  int fraction = static_cast<int>(thousandths % 1000);
  if (fraction != 0) {
    text.push_back('.');
    for (int divisor = 100; fraction != 0; divisor /= 10) {
      text.push_back(static_cast<char>('0' + fraction / divisor));
      fraction %= divisor;
    }
  }
  return text;
}

std::string Formatted(double value) {
  std::string out;
  pdf::AppendNumber(out, value);
  return out;
}

TEST(NumberFormat, SameTextAsWithTheLibrarysRoundingOverAWideSweep) {
  std::vector<double> values;
  // Every thousandth of the first few thousand points, and the halves between them with their
  // neighbouring doubles, where rounding decides.
  for (int k = -3000000; k <= 3000000; ++k) values.push_back(k / 1000.0);
  for (int k = -300000; k <= 300000; ++k) {
    const double half = (k + 0.5) / 1000;
    values.insert(values.end(), {half, std::nextafter(half, -1e9), std::nextafter(half, 1e9)});
  }
  for (double edge : {0.0, 0.5, 1.0, 32766.9995, 32767.0, 32767.0005, 1e6, 1e300}) {
    for (double sign : {1.0, -1.0}) {
      values.insert(values.end(), {sign * edge, sign * std::nextafter(edge, 0.0),
                                   sign * std::nextafter(edge, 1e301)});
    }
  }
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> anywhere(-40000, 40000);
  for (int i = 0; i < 1000000; ++i) values.push_back(anywhere(random));

  size_t differing = 0;
  for (double value : values) {
    if (Formatted(value) != FormattedWithLibraryRounding(value) && ++differing <= 5) {
      ADD_FAILURE() << std::hexfloat << value << ": " << Formatted(value) << " against "
                    << FormattedWithLibraryRounding(value);
    }
  }
  EXPECT_EQ(differing, 0u);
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
