#include "reporting/signatures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/read_source.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

// The lines of a signature argument, read the way run control reads it.
base::Result<std::vector<std::string>> ReadSignatureArgument(const std::string& argument) {
  base::Result<std::string> text = testing_support::ReadDataArgument(argument);
  if (!text.ok()) return text.status();
  return ReadCSVSigFile(text.value());
}

using Lines = std::vector<std::string>;
using testing_support::TempDir;

TEST(ReadCSVSigFileTest, SplitsAtEveryLf) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"one line", "12,34", {"12,34"}},
      {"final LF gives an empty last line", "1,2\n3,4\n", {"1,2", "3,4", ""}},
      {"CR LF line ends are dropped whole", "1,2\r\n3,4\r\n", {"1,2", "3,4", ""}},
      {"CR at the very end is dropped", "1,2\n3,4\r", {"1,2", "3,4"}},
      {"only one CR belongs to the line end", "1,2\r\r\n", {"1,2\r", ""}},
      {"a CR inside a line stays", "1,\r2\n", {"1,\r2", ""}},
      {"empty lines stay", "1,2\n\n3,4", {"1,2", "", "3,4"}},
  };
  for (const Case& c : cases) {
    base::Result<Lines> lines = ReadSignatureArgument(c.text);
    ASSERT_TRUE(lines.ok()) << c.name;
    EXPECT_EQ(lines.value(), c.expected) << c.name;
  }
}

TEST(ReadCSVSigFileTest, PathWithCommaIsNeverOpened) {
  base::Result<Lines> lines = ReadSignatureArgument("/data/Subject_Sigs/a,b");
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines.value(), Lines{"/data/Subject_Sigs/a,b"});
}

TEST(ReadCSVSigFileTest, ReadsFiles) {
  TempDir dir;
  base::Result<Lines> crlf = ReadSignatureArgument(dir.Write("sig", "12,34\r\n56,78\r\n"));
  ASSERT_TRUE(crlf.ok());
  EXPECT_EQ(crlf.value(), (Lines{"12,34", "56,78", ""}));

  base::Result<Lines> empty = ReadSignatureArgument(dir.Write("empty", ""));
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value(), Lines{""});
  EXPECT_EQ(ParseSignatures(empty.value()).size(), 1u);
}

TEST(ReadCSVSigFileTest, MissingFileGivesErrorAndNoPoints) {
  TempDir dir;
  std::string path = dir.File("r1");
  base::Result<Lines> lines = ReadSignatureArgument(path);
  ASSERT_FALSE(lines.ok());
  EXPECT_EQ(lines.error(), "open " + path + ": No such file or directory");
}

TEST(ParseSignaturesTest, OnePointPerLine) {
  struct Case {
    std::string line;
    double x;
    double y;
    bool vis;
  };
  const std::vector<Case> cases = {
      {"12,34", 12, 34, true},
      {"5,6,7", 5, 6, true},
      {"-1.5,+2.25e1", -1.5, 22.5, true},
      {".5,5.", 0.5, 5, true},
      {"1E2,3e-1", 100, 0.3, true},
      {"12,34\r", 12, 0, false},
      {"12, 34", 12, 0, false},
      {" 12,34", 0, 34, false},
      {"0,50", 0, 50, false},
      {"50,0", 50, 0, false},
      {"-0,5", 0, 5, false},
      {"", 0, 0, false},
      {"no comma", 0, 0, false},
      {",", 0, 0, false},
      {"1x,2", 0, 2, false},
      {"0x10,2", 0, 2, false},
      {"inf,2", 0, 2, false},
      {"2,-infinity", 2, 0, false},
      {"nan,2", 0, 2, false},
      {"1e400,2", 0, 2, false},
      {"+-1,2", 0, 2, false},
      {"++1,2", 0, 2, false},
      {"+,2", 0, 2, false},
      {"1e,2", 0, 2, false},
      {"1,2e+", 1, 0, false},
  };
  Lines lines;
  for (const Case& c : cases) lines.push_back(c.line);
  SigPoints points = ParseSignatures(lines);
  ASSERT_EQ(points.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_DOUBLE_EQ(points[i].X, c.x) << "line \"" << c.line << "\"";
    EXPECT_DOUBLE_EQ(points[i].Y, c.y) << "line \"" << c.line << "\"";
    EXPECT_EQ(points[i].Vis, c.vis) << "line \"" << c.line << "\"";
  }
}

TEST(ParseSignaturesTest, TwoPointsWithFinalLfGiveThreePoints) {
  base::Result<Lines> lines = ReadSignatureArgument("10,20\n30,40\n");
  ASSERT_TRUE(lines.ok());
  SigPoints points = ParseSignatures(lines.value());
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[0].Vis);
  EXPECT_TRUE(points[1].Vis);
  EXPECT_FALSE(points[2].Vis);
}

TEST(ParseSignaturesTest, CrLfSignatureStillDraws) {
  base::Result<Lines> lines = ReadSignatureArgument("10,20\r\n30,40\r\n");
  ASSERT_TRUE(lines.ok());
  SigPoints points = ParseSignatures(lines.value());
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[0].Vis && points[1].Vis);
  EXPECT_DOUBLE_EQ(points[1].Y, 40);
}

TEST(ParseSignaturesTest, NoLinesNoPoints) { EXPECT_TRUE(ParseSignatures({}).empty()); }

TEST(ParseSignaturesTest, EveryCoordinateIsFinite) {
  SigPoints points = ParseSignatures({"1e308,1e308", "-1e309,5", "nan(1),inf", "1,-nan"});
  for (const SigPoint& p : points) {
    EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
  }
}

}  // namespace
}  // namespace reporting
