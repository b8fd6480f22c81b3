/*
 * Checks the way a signature goes from text to the points that are drawn. SplitSignatureLines cuts
 * the text into lines, ParseSignatures turns each line into one point, visible or pen-up, and
 * ThinSignature brings a long list down to a limit while keeping the shape of its strokes.
 * ReadSignaturePoints does all of this in one call, and the last test holds it to the results of
 * the separate steps. A missing file or too many lines gives an error in place of points.
 */
#include "reporting/signatures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string_view>

#include "support/read_source.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

// The lines of a signature argument, read the way run control reads it.
base::Result<std::vector<std::string>> ReadSignatureArgument(const std::string& argument) {
  // The argument is either the signature itself or the path of a file that holds it, and a comma
  // makes it the signature. A read error is passed on before anything is split.
  base::Result<std::string> text = testing_support::ReadDataArgument(argument);
  if (!text.ok()) return text.status();
  return SplitSignatureLines(text.value());
}

using Lines = std::vector<std::string>;
using testing_support::TempDir;

TEST(SplitSignatureLinesTest, SplitsAtEveryLf) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  // A line end is LF or CR LF, and what follows the last LF is an entry even when it is empty. One
  // CR is dropped before an LF or the end of the text, so of CR CR LF the first CR stays in the
  // line.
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

TEST(SplitSignatureLinesTest, PathWithCommaIsNeverOpened) {
  base::Result<Lines> lines = ReadSignatureArgument("/data/Subject_Sigs/a,b");
  ASSERT_TRUE(lines.ok());
  EXPECT_EQ(lines.value(), Lines{"/data/Subject_Sigs/a,b"});
}

TEST(SplitSignatureLinesTest, ReadsFiles) {
  TempDir dir;
  base::Result<Lines> crlf = ReadSignatureArgument(dir.Write("sig", "12,34\r\n56,78\r\n"));
  ASSERT_TRUE(crlf.ok());
  EXPECT_EQ(crlf.value(), (Lines{"12,34", "56,78", ""}));

  base::Result<Lines> empty = ReadSignatureArgument(dir.Write("empty", ""));
  ASSERT_TRUE(empty.ok());
  // An empty file still gives one empty line, and that line becomes one pen-up point, so the list
  // of points is not empty.
  EXPECT_EQ(empty.value(), Lines{""});
  EXPECT_EQ(ParseSignatures(empty.value()).size(), 1u);
}

TEST(SplitSignatureLinesTest, MissingFileGivesErrorAndNoPoints) {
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
  // The two numbers are read independently, and one that is not a finite decimal number to its
  // last character becomes 0, so a blank before the 34 gives 12 and 0. A point is visible when
  // neither coordinate is 0, so one bad number turns it into a pen lift while the good one is
  // kept. Negative coordinates are visible, and text after a second comma is ignored.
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
  SignaturePoints points = ParseSignatures(lines);
  ASSERT_EQ(points.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_DOUBLE_EQ(points[i].x, c.x) << "line \"" << c.line << "\"";
    EXPECT_DOUBLE_EQ(points[i].y, c.y) << "line \"" << c.line << "\"";
    EXPECT_EQ(points[i].visible, c.vis) << "line \"" << c.line << "\"";
  }
}

TEST(ParseSignaturesTest, TwoPointsWithFinalLfGiveThreePoints) {
  base::Result<Lines> lines = ReadSignatureArgument("10,20\n30,40\n");
  ASSERT_TRUE(lines.ok());
  SignaturePoints points = ParseSignatures(lines.value());
  // The final LF adds an empty third line, whose pen-up point ends the stroke.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[0].visible);
  EXPECT_TRUE(points[1].visible);
  EXPECT_FALSE(points[2].visible);
}

TEST(ParseSignaturesTest, CrLfSignatureStillDraws) {
  base::Result<Lines> lines = ReadSignatureArgument("10,20\r\n30,40\r\n");
  ASSERT_TRUE(lines.ok());
  SignaturePoints points = ParseSignatures(lines.value());
  ASSERT_EQ(points.size(), 3u);
  // If the CR stayed on the line, the second number would not be read and both points would turn
  // into pen lifts.
  EXPECT_TRUE(points[0].visible && points[1].visible);
  EXPECT_DOUBLE_EQ(points[1].y, 40);
}

TEST(ParseSignaturesTest, NoLinesNoPoints) { EXPECT_TRUE(ParseSignatures({}).empty()); }

TEST(ParseSignaturesTest, EveryCoordinateIsFinite) {
  // 1e308 is still within the range of a double. -1e309 lies beyond it, and the nan and inf
  // spellings are not finite, so these must not come through as they are.
  SignaturePoints points = ParseSignatures({"1e308,1e308", "-1e309,5", "nan(1),inf", "1,-nan"});
  for (const SignaturePoint& p : points) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

// Every plain decimal reads as the very double from_chars gives, whichever way it is read.
TEST(ParseSignaturesTest, DecimalsReadExactlyAsFromChars) {
  // Any whole number of fifteen digits fits a double exactly, while one of sixteen may pass 2^53,
  // about 9.007e15. The fixed texts and the random ones have digit counts on both sides of that
  // bound.
  std::vector<std::string> texts = {"0",    "0.0", "1.",  ".5",  "007.250", "123456789012345",
                                    "1234567890123456", "0.000000000000001", "99999.999999999",
                                    "12.3456789012345678", "1e2", "+3.5", "-0.1", "4.5.6", "."};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937_64 random(17);
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(random() % 1000000000000000000ull);
    // Leaves 1 to 17 digits. The point may then go before the first digit or after the last, so
    // forms like .5 and 5. come up as well.
    digits.resize(1 + random() % std::min<size_t>(digits.size(), 17));
    const size_t point = random() % (digits.size() + 1);
    texts.push_back(digits.substr(0, point) + "." + digits.substr(point));
    texts.push_back(digits);
  }
  for (const std::string& text : texts) {
    // from_chars does not take a leading +, which ParseSignatures accepts, so it is cut off before
    // the comparison.
    std::string_view number = text.front() == '+' ? std::string_view(text).substr(1) : text;
    double expected = 0;
    std::from_chars(number.data(), number.data() + number.size(), expected);
    const SignaturePoints points = ParseSignatures({text + ",1"});
    ASSERT_EQ(points.size(), 1u);
    // from_chars stops at the second point and gives 4.5, but ParseSignatures takes a number only
    // when the whole text is one.
    if (text == "4.5.6" || text == ".") expected = 0;  // not a number: a pen-up point
    // Compares the bits, since EXPECT_DOUBLE_EQ would let values a few steps apart pass.
    EXPECT_EQ(std::bit_cast<uint64_t>(points[0].x), std::bit_cast<uint64_t>(expected)) << text;
  }
}

TEST(SplitSignatureLinesTest, LimitsRefuseHugeSignatures) {
  TempDir dir;
  const std::string huge = dir.Write("huge.sig", "");
  // Grows the empty file to one byte over 64 MiB without writing that much data.
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(kMaxSignatureBytes + 1)), 0);
  EXPECT_EQ(testing_support::ReadDataArgument(huge, kMaxSignatureBytes).error(),
            "read " + huge + ": file too large: 67108865 bytes, the limit is 67108864 bytes");
}

// The limit counts the lines written: the empty piece after a final LF is no line of its own.
// Line ends alone, so that a refusal comes before the lines are made.
TEST(SplitSignatureLinesTest, TheLineLimitCountsTheLinesWritten) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // Empty: accepted, one entry a line and one for the piece after a last LF.
    size_t entries = 0;
  };
  const std::string kTooMany = "the signature has 10000001 lines, more than the limit of 10000000";
  // With N for the limit, N LFs are N lines but N + 1 entries, because of the empty piece at the
  // end. N - 1 LFs and 1,2 are N lines and N entries. N LFs and 1,2 are N + 1 lines and too many,
  // though they would split into as many entries as the first case.
  const std::vector<Case> cases = {
      {"the limit, each line ending in LF", std::string(kMaxSignatureLines, '\n'), "",
       kMaxSignatureLines + 1},
      {"the limit, the last line without LF", std::string(kMaxSignatureLines - 1, '\n') + "1,2", "",
       kMaxSignatureLines},
      {"one more, the last without LF", std::string(kMaxSignatureLines, '\n') + "1,2", kTooMany},
      {"one more, each ending in LF", std::string(kMaxSignatureLines + 1, '\n'), kTooMany},
  };
  for (const Case& c : cases) {
    base::Result<Lines> lines = SplitSignatureLines(c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(lines.ok()) << c.name << ": " << lines.error();
      EXPECT_EQ(lines.value().size(), c.entries) << c.name;
    } else {
      ASSERT_FALSE(lines.ok()) << c.name;
      EXPECT_EQ(lines.error(), c.error) << c.name;
      EXPECT_TRUE(lines.status().refused()) << c.name;
    }
  }
}

// The strokes of `points`, each the list of its visible points, as the drawing takes them.
std::vector<SignaturePoints> Strokes(const SignaturePoints& points) {
  std::vector<SignaturePoints> strokes;
  bool pen_down = false;
  for (const SignaturePoint& point : points) {
    if (!point.visible) {
      pen_down = false;
      continue;
    }
    // A stroke starts at the first visible point after a lift, so several lifts in a row make no
    // empty stroke. Strokes of one point are listed too, although they draw nothing.
    if (!pen_down) strokes.emplace_back();
    pen_down = true;
    strokes.back().push_back(point);
  }
  return strokes;
}

// Exact equality is meant: thinning picks points from the list and does not compute new ones.
bool SamePoint(const SignaturePoint& a, const SignaturePoint& b) {
  return a.x == b.x && a.y == b.y && a.visible == b.visible;
}

TEST(ThinSignatureTest, ShortListsStayAsTheyAre) {
  // Four points do not exceed a limit of 4, so the list comes back unchanged, even with the
  // one-point strokes and the double lift that thinning would drop first.
  SignaturePoints points = {{1, 1, true}, {0, 0, false}, {0, 0, false}, {2, 2, true}};
  SignaturePoints thinned = ThinSignature(points, 4);
  ASSERT_EQ(thinned.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(SamePoint(thinned[i], points[i]));
}

// A long list keeps every drawn stroke with its ends and pen lifts, and thins the points between
// evenly; strokes of one point (which draw nothing) and repeated pen lifts go first.
TEST(ThinSignatureTest, LongListsKeepTheirStrokesAndShape) {
  SignaturePoints points;
  // Adds n points with x from 1 to n at height y, then two lifts. Since x rises along a stroke,
  // points that are repeated or out of order show up in the checks below.
  auto stroke = [&points](size_t n, double y) {
    for (size_t i = 1; i <= n; ++i) points.push_back({static_cast<double>(i), y, true});
    points.push_back({0, 0, false});
    points.push_back({0, 0, false});
  };
  stroke(3000, 1);
  stroke(1, 2);  // Draws nothing.
  stroke(5000, 3);
  stroke(2, 4);
  // The list has 8003 visible points and 8 lifts, so about one entry in eight can stay. The lower
  // bound of 990 shows that the room is used and not merely respected.
  SignaturePoints thinned = ThinSignature(points, 1000);
  EXPECT_LE(thinned.size(), 1000u);
  EXPECT_GE(thinned.size(), 990u);
  std::vector<SignaturePoints> before = Strokes(points);
  std::vector<SignaturePoints> after = Strokes(thinned);
  ASSERT_EQ(after.size(), 3u);
  const std::vector<size_t> drawn = {0, 2, 3};  // The strokes of more than one point.
  for (size_t j = 0; j < after.size(); ++j) {
    const SignaturePoints& from = before[drawn[j]];
    EXPECT_TRUE(SamePoint(after[j].front(), from.front())) << j;
    EXPECT_TRUE(SamePoint(after[j].back(), from.back())) << j;
  }
  // Evenly: the long strokes keep shares in proportion to their lengths, in their order.
  EXPECT_NEAR(static_cast<double>(after[1].size()) / after[0].size(), 5000.0 / 3000, 0.05);
  for (size_t i = 1; i < after[1].size(); ++i) EXPECT_GT(after[1][i].x, after[1][i - 1].x);
}

// More strokes than fit leave out whole strokes, evenly, and never exceed the limit.
TEST(ThinSignatureTest, TooManyStrokesAreThinnedEvenly) {
  SignaturePoints points;
  // A stroke of two points takes three entries with its lift, so a limit of 300 holds 100 of the
  // 3000 strokes.
  for (int s = 0; s < 3000; ++s) {
    points.push_back({1, static_cast<double>(s + 1), true});
    points.push_back({2, static_cast<double>(s + 1), true});
    points.push_back({0, 0, false});
  }
  SignaturePoints thinned = ThinSignature(points, 300);
  EXPECT_LE(thinned.size(), 300u);
  std::vector<SignaturePoints> after = Strokes(thinned);
  ASSERT_EQ(after.size(), 100u);
  for (size_t j = 0; j < after.size(); ++j) {
    ASSERT_EQ(after[j].size(), 2u);
    // Stroke s has y = s + 1, so j = 0 expects 30 and j = 99 expects 3000, which is the last
    // stroke.
    EXPECT_EQ(after[j][0].y, static_cast<double>(j * 30 + 30));  // Every 30th stroke.
  }
}

// Read straight from the text, a signature gives the points that splitting, parsing and thinning
// it give, and the count it holds; a text over the line limit is refused the same way.
TEST(ReadSignaturePointsTest, GivesWhatSplittingParsingAndThinningGive) {
  struct Case {
    const char* name;
    std::string text;
    size_t max_points;
  };
  std::string strokes;  // Strokes of 1 to 40 points between pen lifts of 1 to 3 lines.
  std::mt19937 random(7);
  for (int s = 0; s < 400; ++s) {
    const int length = 1 + static_cast<int>(random() % 40);
    // Coordinates start at 1, so each of these points is visible. One line in seven ends in CR LF,
    // which mixes both line ends in one text.
    for (int i = 0; i < length; ++i) {
      strokes += std::to_string(1 + random() % 500) + "," + std::to_string(1 + random() % 150) +
                 (i % 7 == 3 ? "\r\n" : "\n");
    }
    strokes += std::string(1 + random() % 3, '\n');
  }
  // The ends of 400 strokes and a lift for each take at most 3 * 400 = 1200 entries, so a limit of
  // 3000 can keep the drawn strokes and thin between their ends, while 300 has to leave out whole
  // strokes. The empty text is one empty line and reads as one pen-up point.
  const std::vector<Case> cases = {
      {"empty", "", 10},
      {"short, kept whole", "1,2\n3,4\n\n5,6", 10},
      {"strokes thinned between their ends", strokes, 3000},
      {"whole strokes left out", strokes, 300},
      {"pen lifts only", std::string(5000, '\n'), 100},
      {"ending without LF", strokes + "7,8", 1000},
      {"over the line limit", std::string(kMaxSignatureLines + 1, '\n'), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Result<Lines> lines = SplitSignatureLines(c.text);
    base::Result<SignatureReading> reading = ReadSignaturePoints(c.text, c.max_points);
    ASSERT_EQ(reading.ok(), lines.ok());
    // A refusal leaves no points to compare, so the two ways are held to the same error instead.
    if (!lines.ok()) {
      EXPECT_EQ(reading.error(), lines.error());
      EXPECT_TRUE(reading.status().refused());
      continue;
    }
    const SignaturePoints parsed = ParseSignatures(lines.value());
    const SignaturePoints thinned = ThinSignature(parsed, c.max_points);
    // `read` is the number of points before thinning, which is the number of lines in the text as
    // split.
    EXPECT_EQ(reading.value().read, parsed.size());
    ASSERT_EQ(reading.value().points.size(), thinned.size());
    for (size_t i = 0; i < thinned.size(); ++i) {
      EXPECT_TRUE(SamePoint(reading.value().points[i], thinned[i])) << i;
    }
  }
}

}  // namespace
}  // namespace reporting
