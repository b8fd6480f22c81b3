#include "pdfwriter/number_format.h"

#include <cmath>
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

}  // namespace
