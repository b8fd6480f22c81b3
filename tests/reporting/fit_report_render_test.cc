/*
 * Renders fit reports and checks the finished pages by reading back their texts, lines and
 * rectangles. The fixture's Render turns a record from SampleData into an uncompressed document,
 * ReadPage makes a PageDrawing of one page, and small helpers pick runs and shapes out of it.
 * Positions are checked as a chain: the rule under the letterhead fixes the information rows,
 * those fix the step table, the table fixes the verdict, and the verdict fixes the signatures and
 * the card. The later tests check what happens when that chain runs past the end of a page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "reporting/fit_report.h"
#include "reporting/test_date.h"
#include "reporting/fit_report_layout.h"
#include "support/picture_files.h"
#include "support/page_reader.h"
#include "support/text_boxes.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

using testing_support::Color;
using testing_support::PageDrawing;
using testing_support::ReadPage;
using testing_support::Rectangle;
using testing_support::Segment;
using testing_support::TextRun;
using testing_support::Box;
using testing_support::BoxOf;
using testing_support::Overlap;

// Coordinates are compared within this tolerance because they are sums of decimal fractions, which
// floating point does not hold exactly.
constexpr double kEps = 1e-6;
// The lowest y a text baseline may come near before a page break. It lies 56.7 above the page
// height of 841.89 that the card paging test uses.
constexpr double kBreakLine = 785.19;
const Color kBlack{0, 0, 0};
const Color kWhite{255, 255, 255};
const Color kGreen{0, 192, 0};
const Color kRed{192, 0, 0};

// 2024-03-05 14:07:09 UTC.
constexpr const char* kTestDate = "1709647629";

// A subject tested with a half mask: company, the four fixed information rows, no notes, no PPE.
FitReportData SampleData(size_t steps = 0) {
  FitReportData data;
  // In order: last name, first name, title, company, serial number, last calibration, last daily
  // verification, test date. The tests change fields by index, so 3 is the company and 7 the date.
  data.header = {"Doe", "Jane", "Ms.", "Acme Ltd", "SN-1042", "01/10/2024", "03/05/2024",
                 kTestDate};
  data.mask = {"OSHA Fast", "0.25 inH2O", "3M 7502", "Medium", "Half Mask"};
  // In order: the operator's last and first name, the minimum fit factor, the overall fit factor,
  // the leak rate, the verdict at 5 and the notes at 6.
  data.bottom = {"Smith", "John", "100", "250", "0.40%", "Pass", ""};
  for (size_t i = 1; i <= steps; ++i) {
    // Step 3 becomes "Exercise", "3", "0.43%", "203", and its first two fields are drawn as the
    // one text "Exercise 3". The fit factors start at 201, so up to 49 steps none of them equals
    // the overall 250, which a test can then look up as a single run.
    data.steps.push_back({"Exercise", std::to_string(i), "0.4" + std::to_string(i % 10) + "%",
                         std::to_string(200 + i)});
  }
  return data;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Without this check a text of blanks alone would pass npos to substr, which throws.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The top of the text cell of height `h` that a run was written in.
double CellTop(const TextRun& run, double h) { return run.baseline - h / 2 - 0.3 * run.size; }

TextRun Only(const PageDrawing& page, const std::string& text) {
  std::vector<TextRun> runs = page.Find(text);
  // This check is not fatal, so a missing text yields an empty run and the test goes on to report
  // its other differences instead of reading the front of an empty list.
  EXPECT_EQ(runs.size(), 1u) << text << " in " << page.AllText();
  return runs.empty() ? TextRun{} : runs.front();
}

// The first run that begins with `prefix`.
TextRun Starting(const PageDrawing& page, const std::string& prefix) {
  for (const TextRun& run : page.texts) {
    // A match at position 0 is the same as starting with the prefix. Drawing order decides between
    // several matches, so a prefix has to be long enough to miss earlier runs: "3M 7502 Medium"
    // passes over the plain "3M 7502" of the results rows.
    if (run.text.rfind(prefix, 0) == 0) return run;
  }
  ADD_FAILURE() << "no run starts with " << prefix << " in " << page.AllText();
  return {};
}

// Horizontal segments from x 172 to x 435: the signature lines, in drawing order.
std::vector<Segment> SignatureLines(const PageDrawing& page) {
  std::vector<Segment> lines;
  for (const Segment& s : page.segments) {
    // Both ends are compared, which keeps out the rule and the separator, as those run from 40 to
    // 550.
    if (std::abs(s.x1 - 172) < kEps && std::abs(s.x2 - 435) < kEps) lines.push_back(s);
  }
  return lines;
}

std::vector<Rectangle> DashedRectangles(const PageDrawing& page) {
  std::vector<Rectangle> found;
  for (const Rectangle& r : page.rectangles) {
    if (r.dashed) found.push_back(r);
  }
  return found;
}

class FitReportLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    settings_.line1 = "Northside Occupational Health";
    settings_.line2 = "14 Harbour Road";
    settings_.line3 = "Port Elling";
    // The macro has to expand to a string literal, because it is joined to the path when the test
    // is compiled.
    settings_.logo = GR_SOURCE_DIR "/tests/reporting/fixtures/list_logo.png";
  }

  pdf::Document Render(const FitReportData& data, const SignaturePoints& subject_signature = {},
                       const SignaturePoints& operator_signature = {}) {
    // Date messages go to out_ before the drawing starts, so a test can compare them with what the
    // pages show.
    PrintDateMessages(data);
    pdf::Document doc =
        GenerateFitReport(data, subject_signature, operator_signature, settings_, context_);
    // Page content is left uncompressed for the ReadPage calls that follow.
    doc.SetCompression(false);
    // Render is for reports that must succeed. A test that expects an error has to call
    // GenerateFitReport itself.
    EXPECT_FALSE(doc.HasError()) << doc.FirstError().message();
    return doc;
  }

  // The y of the rule line under the letterhead, where the report's body starts.
  static double RuleY(const PageDrawing& page) {
    for (const Segment& s : page.segments) {
      // The separator above the step table has the same two x ends, so this relies on the rule
      // being drawn first and returns the first match.
      if (std::abs(s.x1 - 40) < kEps && std::abs(s.x2 - 550) < kEps) return s.y1;
    }
    ADD_FAILURE() << "no rule line";
    return 0;
  }

  // Run control prints what was wrong with the test date before the report is drawn.
  void PrintDateMessages(const FitReportData& data) {
    for (const std::string& message : ParseTestDate(data.header, context_.zone).messages) {
      out_ << message << '\n';
    }
  }

  Settings settings_;
  std::ostringstream out_;
  ReportContext context_{0, base::ProcessTimeZone(), testing_support::ReadPicturesFromDisk()};
};

TEST_F(FitReportLayoutTest, ResultsPageBlocksStandAtTheirOffsetsBelowTheRule) {
  struct Case {
    std::string company;
    // Without a company its line is left out and the blocks below move up by 13.2. The subject
    // line stands above it and stays where it is.
    double shift;  // Of everything below the subject line.
  };
  for (const Case& c : std::vector<Case>{{"Acme Ltd", 0}, {"default", -13.2}}) {
    SCOPED_TRACE(c.company);
    FitReportData data = SampleData();
    data.header[3] = c.company;
    const pdf::Document doc = Render(data);
    const PageDrawing page = ReadPage(doc, 1);
    const double rule_y = RuleY(page);
    EXPECT_NEAR(rule_y, 109.3, kEps);

    EXPECT_NEAR(CellTop(Only(page, "Ms. Jane Doe"), 16), rule_y + 6, kEps);
    if (c.shift == 0) {
      // The company is written a second time on the card, so the first run is taken here instead
      // of asking for a single one.
      EXPECT_NEAR(CellTop(page.Find("Acme Ltd").front(), 12), rule_y + 23.6, kEps);
    } else {
      EXPECT_TRUE(page.Find("default").empty());
    }
    struct Cell {
      std::string text;
      double top;
      double x;
    };
    // Tops are measured from the rule. The four information rows stand 15 apart, from 54.4 to
    // 99.4; the separator follows 16.5 below the last, at 115.9, and the bar 6 below that, at
    // 121.9. Text stands 5 inside the bar and 5 inside the overall frame, which gives 126.9 and
    // 151.9.
    const std::vector<Cell> cells = {
        {"Respirator:", 54.4, 80},         {"3M 7502", 54.4, 200},
        {"Protocol:", 54.4, 340},          {"OSHA Fast", 54.4, 450},
        {"Size & Type:", 69.4, 80},        {"Medium Half Mask", 69.4, 200},
        {"Challenge Pressure:", 69.4, 340}, {"0.25 inH2O", 69.4, 450},
        {"Serial Number:", 84.4, 80},      {"SN-1042", 84.4, 200},
        {"Last Daily Verification:", 84.4, 340}, {"03/05/2024", 84.4, 450},
        {"Minimum Fit Factor:", 99.4, 80}, {"100", 99.4, 200},
        {"Last NIST Calibration:", 99.4, 340}, {"01/10/2024", 99.4, 450},
        {"Step", 126.9, 100},              {"Fit Factor", 126.9, 300},
        {"Leak Rate", 126.9, 400},         {"Overall", 151.9, 100},
        {"250", 151.9, 300},               {"0.40%", 151.9, 400},
    };
    for (const Cell& cell : cells) {
      const TextRun run = Only(page, cell.text);
      EXPECT_NEAR(CellTop(run, 11), rule_y + cell.top + c.shift, kEps) << cell.text;
      // Text starts 2.835 to the right of its cell's left edge, and the table lists the cell
      // edges.
      EXPECT_NEAR(run.x, cell.x + 2.835, kEps) << cell.text;
      EXPECT_EQ(run.size, 11) << cell.text;
    }
    EXPECT_EQ(Only(page, "Step").color, kWhite);
    EXPECT_EQ(Only(page, "Step").font, "Times-Bold");
    EXPECT_EQ(Only(page, "Overall").font, "Times-Bold");
    EXPECT_EQ(Only(page, "250").font, "Times-Bold");
    EXPECT_EQ(Only(page, "Respirator:").font, "Times-Roman");

    const std::vector<TextRun> verdicts = page.Find("Pass");
    ASSERT_EQ(verdicts.size(), 2u);  // Results page, then the card.
    EXPECT_NEAR(CellTop(verdicts[0], 16), rule_y + 181.9 + c.shift, kEps);
    EXPECT_EQ(verdicts[0].size, 16);

    bool separator = false;
    for (const Segment& s : page.segments) {
      // The rule has the same x ends, so the y is what tells the separator from it.
      if (s.x1 == 40 && s.x2 == 550 && std::abs(s.y1 - (rule_y + 115.9 + c.shift)) < kEps) {
        separator = true;
      }
    }
    EXPECT_TRUE(separator);
    // The two rectangles below are taken by drawing order, the filled bar first and the overall
    // frame second. The fatal check keeps the indexing within the list.
    ASSERT_GE(page.rectangles.size(), 2u);
    const Rectangle& bar = page.rectangles[0];
    EXPECT_TRUE(bar.filled);
    EXPECT_NEAR(bar.x, 80, kEps);
    EXPECT_NEAR(bar.y, rule_y + 121.9 + c.shift, kEps);
    EXPECT_NEAR(bar.w, 400, kEps);
    EXPECT_NEAR(bar.h, 20, kEps);
    const Rectangle& frame = page.rectangles[1];
    EXPECT_FALSE(frame.filled);
    EXPECT_FALSE(frame.dashed);
    EXPECT_NEAR(frame.y, rule_y + 146.9 + c.shift, kEps);
  }
}

TEST_F(FitReportLayoutTest, StepRowsRun15ApartAndTheOverallRowFollowsTheLast) {
  for (size_t n : {1u, 3u, 7u}) {
    SCOPED_TRACE(n);
    const pdf::Document doc = Render(SampleData(n));
    const PageDrawing page = ReadPage(doc, 1);
    const double rule_y = RuleY(page);
    for (size_t i = 1; i <= n; ++i) {
      // The first step takes the place the overall row has in a report without steps. With n = 3
      // the last step lies at 151.9 + 30 = 181.9 below the rule, the overall row at 206.9 and the
      // verdict at 236.9.
      const double top = rule_y + 151.9 + 15 * (i - 1);
      const TextRun name = Only(page, "Exercise " + std::to_string(i));
      EXPECT_NEAR(CellTop(name, 11), top, kEps);
      EXPECT_NEAR(name.x, 100 + 2.835, kEps);
      const TextRun fit_factor = Only(page, std::to_string(200 + i));
      EXPECT_NEAR(fit_factor.x, 300 + 2.835, kEps);
      EXPECT_NEAR(CellTop(fit_factor, 11), top, kEps);
    }
    const double last = rule_y + 151.9 + 15 * (n - 1);
    EXPECT_NEAR(CellTop(Only(page, "Overall"), 11), last + 25, kEps);
    EXPECT_NEAR(CellTop(page.Find("Pass").front(), 16), last + 55, kEps);
  }
}

TEST_F(FitReportLayoutTest, NotesAndPpeAddInformationRows) {
  struct Case {
    std::string notes;
    Row ppe;
    std::string notes_value;  // Empty: no notes row.
    std::string ppe_value;    // Written only when not empty.
    bool ppe_row;
  };
  // A PPE list with one empty entry still gets its row, with the label alone, while a list without
  // entries gets none. Notes are judged by their text, so empty notes leave no row.
  const std::vector<Case> cases = {
      {"Clean shaven", {"A", "B"}, "Clean shaven", "A,B", true},
      {"", {"C"}, "", "C", true},
      {"", {""}, "", "", true},
      {"Beard", {}, "Beard", "", false},
      {"", {}, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes + "|" + c.ppe_value);
    FitReportData data = SampleData();
    data.bottom[6] = c.notes;
    data.ppe = c.ppe;
    const pdf::Document doc = Render(data);
    const PageDrawing page = ReadPage(doc, 1);
    const double rule_y = RuleY(page);
    double next = rule_y + 114.4;  // The first row after the four fixed ones.
    if (!c.notes_value.empty()) {
      EXPECT_NEAR(CellTop(Only(page, "Notes: "), 11), next, kEps);
      EXPECT_NEAR(CellTop(Only(page, c.notes_value), 11), next, kEps);
      // The PPE row moves down only when a notes row was written, so the rows close up without a
      // gap.
      next += 15;
    } else {
      EXPECT_TRUE(page.Find("Notes: ").empty());
    }
    if (c.ppe_row) {
      EXPECT_NEAR(CellTop(Only(page, "PPE:"), 11), next, kEps);
      if (!c.ppe_value.empty()) {
        EXPECT_NEAR(CellTop(Only(page, c.ppe_value), 11), next, kEps);
      }
      next += 15;
    } else {
      EXPECT_TRUE(page.Find("PPE:").empty());
    }
    // The header bar follows the last row.
    EXPECT_NEAR(CellTop(Only(page, "Step"), 11), next - 15 + 16.5 + 11, kEps);
  }
}

TEST_F(FitReportLayoutTest, PassInAnyCaseAndBetweenBlanksIsGreen) {
  struct Case {
    std::string verdict;
    Color colour;
  };
  // Verdicts as instruments and people type them.
  const std::vector<Case> cases = {
      {"Pass", kGreen},  {"PASS", kGreen},  {"pass", kGreen},  {"Pass ", kGreen},
      {" Pass", kGreen}, {"\tpAsS  ", kGreen}, {"Fail", kRed},   {"Passed", kRed},
      {"Pas", kRed},     {"P ass", kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.verdict + "]");
    FitReportData data = SampleData(2);
    data.bottom[5] = c.verdict;
    const pdf::Document doc = Render(data);
    const PageDrawing page = ReadPage(doc, 1);
    std::vector<TextRun> runs;
    for (const TextRun& run : page.texts) {
      // Both sides are trimmed, so the runs are found whether or not the blanks around the verdict
      // are drawn. The large one belongs to the results page, the small one to the card.
      if (Trimmed(run.text) == Trimmed(c.verdict)) runs.push_back(run);
    }
    ASSERT_EQ(runs.size(), 2u) << page.AllText();
    EXPECT_EQ(runs[0].size, 16);
    EXPECT_EQ(runs[1].size, 10);
    for (const TextRun& run : runs) EXPECT_EQ(run.color, c.colour);
    // Text after the verdicts is black again.
    for (const TextRun& run : page.Find("Jane Doe")) EXPECT_EQ(run.color, kBlack);
    EXPECT_EQ(Starting(page, "Good Through: ").color, kBlack);
  }
}

TEST_F(FitReportLayoutTest, SignatureLinesNamesAndCardFollowTheVerdict) {
  const pdf::Document doc = Render(SampleData(3));
  const PageDrawing page = ReadPage(doc, 1);
  // Everything below is measured from the top of the verdict, so these offsets hold for any number
  // of steps that leaves the report on one page.
  const double V = CellTop(page.Find("Pass").front(), 16);

  const std::vector<Segment> lines = SignatureLines(page);
  ASSERT_EQ(lines.size(), 2u);
  // The second signature line lies 90 below the first. Each name stands 10 below its line, and the
  // card starts 30 below the operator's name: 177.6 + 30 = 207.6.
  EXPECT_NEAR(lines[0].y1, V + 77.6, kEps);
  EXPECT_NEAR(lines[1].y1, V + 167.6, kEps);
  for (const Segment& line : lines) EXPECT_EQ(line.line_width, 1);
  EXPECT_NEAR(CellTop(page.Find("Jane Doe").front(), 11), V + 87.6, kEps);
  EXPECT_NEAR(CellTop(Only(page, "John Smith"), 11), V + 177.6, kEps);

  const std::vector<Rectangle> cards = DashedRectangles(page);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_NEAR(cards[0].x, 172, kEps);
  EXPECT_NEAR(cards[0].y, V + 207.6, kEps);
  EXPECT_NEAR(cards[0].w, 278, kEps);
  EXPECT_NEAR(cards[0].h, 155, kEps);
  EXPECT_FALSE(cards[0].filled);
}

TEST_F(FitReportLayoutTest, CardLinesStandAtTheirOffsetsWithAndWithoutCompany) {
  struct Line {
    std::string prefix;
    double offset;
    std::string font;
  };
  // Offsets are from the top of the card's frame with a company line at 5. Lines follow 11 apart,
  // except for a wider step of 20 before the person's name at 36. Without a company each line
  // moves up by 11.
  const std::vector<Line> lines = {
      {"Tarsel Pellumet 2 Respirator Fit Test", 16, "Times-Roman"},
      {"3M 7502 Medium Half Mask", 47, "Times-Roman"},
      {"Tested by: John Smith", 58, "Times-Roman"},
      {"Using OSHA Fast protocol", 69, "Times-Roman"},
      {"Overall Fit Factor: 250", 80, "Times-Roman"},
      {"Good Through: 03/05/25", 91, "Times-Roman"},
      {"Notes: Clean shaven", 102, "Times-Roman"},
  };
  for (bool company : {true, false}) {
    SCOPED_TRACE(company);
    FitReportData data = SampleData(1);
    data.bottom[6] = "Clean shaven";
    if (!company) data.header[3] = "default";
    const pdf::Document doc = Render(data);
    const PageDrawing page = ReadPage(doc, 1);
    const std::vector<Rectangle> cards = DashedRectangles(page);
    ASSERT_EQ(cards.size(), 1u);
    const double card_top = cards[0].y;
    const double shift = company ? 0 : -11;
    if (company) {
      const std::vector<TextRun> names = page.Find("Acme Ltd");
      ASSERT_EQ(names.size(), 2u);
      EXPECT_NEAR(CellTop(names[1], 10), card_top + 5, kEps);
    }
    for (const Line& line : lines) {
      const TextRun run = Starting(page, line.prefix);
      EXPECT_NEAR(CellTop(run, 10), card_top + line.offset + shift, kEps) << line.prefix;
      EXPECT_EQ(run.size, 10) << line.prefix;
      EXPECT_EQ(run.font, line.font) << line.prefix;
    }
    const std::vector<TextRun> person = page.Find("Jane Doe");
    ASSERT_EQ(person.size(), 2u);  // Under the signature line, then bold on the card.
    EXPECT_EQ(person[1].font, "Times-Bold");
    EXPECT_NEAR(CellTop(person[1], 10), card_top + 36 + shift, kEps);
    // Every card line is centred on x 318 when it fits.
    pdf::Document scratch(pdf::Orientation::kPortrait);
    scratch.SetFont("Times", pdf::FontStyle::kRegular, 10);
    const TextRun device = Starting(page, "Tarsel");
    EXPECT_NEAR(device.x + scratch.TextWidth(device.text) / 2, 318 + 2.835, kEps);
  }
}

TEST_F(FitReportLayoutTest, NoNotesLineOnTheCardWithoutNotes) {
  const pdf::Document doc = Render(SampleData(1));
  const PageDrawing page = ReadPage(doc, 1);
  EXPECT_TRUE(page.Find("Notes: ").empty());
  for (const TextRun& run : page.texts) EXPECT_EQ(run.text.rfind("Notes:", 0), std::string::npos);
  ASSERT_EQ(DashedRectangles(page).size(), 1u);
  EXPECT_NEAR(DashedRectangles(page)[0].h, 155, kEps);
}

TEST_F(FitReportLayoutTest, TheVerdictOnTheFitFactorLineStepsBackHalfTheLeakRateIntoTheGap) {
  struct Case {
    std::string leak_rate;
    bool near_the_digits;  // Half its width would leave less than one blank of the gap.
  };
  // The gap is five blanks of 2.5, so 12.5 wide. Half of "0.4" is 6.25 and fits into it; half of
  // "0.4%" is about 10.4 and leaves less than one blank, so the verdict then starts one blank
  // after the digits. For "12.50%" half is about 15.4, which would put the verdict over the
  // digits.
  const std::vector<Case> cases = {
      {"0.4", false}, {"", false}, {"0.4%", true}, {"0.40%", true}, {"12.50%", true}};
  pdf::Document scratch(pdf::Orientation::kPortrait);
  scratch.SetFont("Times", pdf::FontStyle::kRegular, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leak_rate);
    FitReportData data = SampleData(1);
    data.bottom[4] = c.leak_rate;
    const pdf::Document doc = Render(data);
    const PageDrawing page = ReadPage(doc, 1);
    const double w1 = scratch.TextWidth("Overall Fit Factor: 250     ");
    const double w2 = scratch.TextWidth(c.leak_rate);
    EXPECT_EQ(w2 / 2 > 12.5 - 2.5, c.near_the_digits);
    // The line is centred as a whole, with the gap and the leak rate counted in its width, so a
    // longer leak rate moves its start to the left.
    const double start = (278 - w1 - w2) * 0.5 + 170;
    const TextRun line = Starting(page, "Overall Fit Factor: 250");
    EXPECT_NEAR(line.x, start + 2.835, kEps);
    EXPECT_EQ(line.color, kBlack);
    // The last match is the card's verdict; the first one is the large verdict of the results
    // page.
    const TextRun verdict = page.Find("Pass").back();
    const double after_blank = start + scratch.TextWidth("Overall Fit Factor: 250 ");
    const double expected = c.near_the_digits ? after_blank : start + w1 - w2 * 0.5;
    EXPECT_NEAR(verdict.x, expected + 2.835, kEps);
    EXPECT_NEAR(verdict.baseline, line.baseline, kEps);
  }
}

TEST_F(FitReportLayoutTest, SignatureStrokesAreAFifthSizeFromTheirOrigin) {
  // The hidden point in the middle lifts the pen. Without it a third stroke would join (110, 60)
  // to (200, 50).
  const SignaturePoints sub = {{100, 50, true}, {110, 60, true}, {0, 0, false}, {200, 50, true},
                         {210, 55, true}};
  const pdf::Document doc = Render(SampleData(2), sub, {});
  const PageDrawing page = ReadPage(doc, 1);
  const double L = SignatureLines(page).at(0).y1;
  // Under a subject line at y 500 these are (242, 430)-(244, 432) and (262, 430)-(264, 431).
  const std::vector<Segment> expected = {{242, L - 70, 244, L - 68}, {262, L - 70, 264, L - 69}};
  std::vector<Segment> strokes;
  for (const Segment& s : page.segments) {
    // Keeps what lies above the subject's signature line and starts between 200 and 300, which
    // leaves out the rule and the separator at x 40.
    if (s.y1 < L - 1 && s.x1 > 200 && s.x1 < 300) strokes.push_back(s);
  }
  ASSERT_EQ(strokes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(strokes[i].x1, expected[i].x1, kEps);
    EXPECT_NEAR(strokes[i].y1, expected[i].y1, kEps);
    EXPECT_NEAR(strokes[i].x2, expected[i].x2, kEps);
    EXPECT_NEAR(strokes[i].y2, expected[i].y2, kEps);
    EXPECT_FALSE(strokes[i].dashed);
  }
}

TEST_F(FitReportLayoutTest, SignaturesWithoutTwoVisiblePointsInARowDrawNoStroke) {
  // A stroke needs two visible points next to each other, so a lone visible point between hidden
  // ones draws nothing, not even a dot.
  const std::vector<SignaturePoints> cases = {
      {},
      {{10, 10, false}, {20, 20, false}},
      {{10, 10, true}},
      {{10, 10, false}, {30, 30, true}, {40, 40, false}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const pdf::Document doc = Render(SampleData(1), cases[i], cases[i]);
    const PageDrawing page = ReadPage(doc, 1);
    // Rule, separator and the two signature lines only.
    EXPECT_EQ(page.segments.size(), 4u);
    EXPECT_EQ(SignatureLines(page).size(), 2u);
  }
}

TEST_F(FitReportLayoutTest, TheTestDateSetsTheDateLineAndTheExpiry) {
  struct Case {
    Row header;
    std::string date_line;
    std::string expiry;
    std::string printed;  // Start of what the console shows; empty: nothing.
  };
  const Row base = {"Doe", "Jane", "Ms.", "Acme Ltd", "SN-1042", "01/10/2024", "03/05/2024"};
  auto with = [&](std::string date) {
    Row row = base;
    row.push_back(std::move(date));
    return row;
  };
  // The expiry is the same day one year later. February 29 has no such day in 2025 and becomes
  // March 1. The header without a date is one field short of index 7 and gives the index message,
  // while a date that is there but unreadable gives a message about its text.
  const std::vector<Case> cases = {
      {with("1709647629"), "Tuesday, March 05, 2024, 02:07:09 PM", "03/05/25", ""},
      {with("1709179200"), "Thursday, February 29, 2024, 04:00:00 AM", "03/01/25", ""},
      {base, "Invalid Date", "Invalid Date", "index out of range [7] with length 7\n"},
      {with("12x"), "Invalid Date", "Invalid Date", "?"},
      {with("1709647629\r"), "Invalid Date", "Invalid Date", "?"},
      {with("2024-06-03"), "Invalid Date", "Invalid Date", "?"},
      {with(""), "Invalid Date", "Invalid Date", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date_line);
    // The fixture lives through the whole loop, so the messages of the previous case have to be
    // cleared first.
    out_.str("");
    FitReportData data = SampleData(1);
    data.header = c.header;
    const pdf::Document doc = Render(data);
    const PageDrawing page = ReadPage(doc, 1);
    const TextRun date = Only(page, c.date_line);
    EXPECT_NEAR(CellTop(date, 11), 97.2, kEps);
    Only(page, "Good Through: " + c.expiry);
    if (c.printed.empty()) {
      EXPECT_EQ(out_.str(), "");
    } else if (c.printed == "?") {
      // One line that names the text that did not read.
      const std::string printed = out_.str();
      ASSERT_FALSE(printed.empty());
      // The first line end is also the last character, which means exactly one line was printed.
      EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
      // The first three characters are enough to recognise the text and do not depend on how a
      // trailing carriage return is shown. An empty date gives an empty search text, which is
      // found in any message.
      EXPECT_NE(printed.find(c.header[7].substr(0, 3)), std::string::npos) << printed;
    } else {
      EXPECT_EQ(out_.str(), c.printed);
    }
  }
}

TEST_F(FitReportLayoutTest, ShortRowsAreNeverReadPastTheirEnd) {
  FitReportData data;
  data.header = {"Doe", "Jane"};
  data.bottom = {"Smith"};
  // A step with one field is drawn as "Exercise " because the blank before the missing second
  // field stays. The second step has no fields at all and must not stop the report.
  data.steps = {{"Exercise"}, {}};
  const pdf::Document doc = Render(data);
  const PageDrawing page = ReadPage(doc, 1);
  EXPECT_EQ(page.Find("Jane Doe").size(), 2u);
  EXPECT_EQ(Only(page, "Exercise ").x, 100 + 2.835);
  EXPECT_EQ(Only(page, "Good Through: Invalid Date").size, 10);
}

TEST_F(FitReportLayoutTest, AnUnplaceableLogoLeavesTheDocumentInErrorAndEndsTheDrawing) {
  settings_.logo = "/no/such/logo.png";
  const pdf::Document doc =
      GenerateFitReport(SampleData(60), {}, {}, settings_, context_);
  EXPECT_TRUE(doc.HasError());
  EXPECT_FALSE(doc.FirstError().message().empty());
  EXPECT_EQ(doc.PageCount(), 1);
}

TEST(FitReportCardPaging, TheCardMovesWhenItsFrameReachesThePageHeightOrALineTheBreakLine) {
  const double height = 841.89;
  const double break_line = pdf::Document(pdf::Orientation::kPortrait).PageBreakY();
  // A frame that ends exactly on the page height already moves; one that ends 0.01 above it stays.
  EXPECT_TRUE(fit_layout::CardNeedsNewPage(height - 155, height, break_line, false, false));
  EXPECT_FALSE(fit_layout::CardNeedsNewPage(height - 155.01, height, break_line, false, false));
  // The frame would end on the page, but the notes line under a company would cross the break.
  EXPECT_TRUE(fit_layout::CardNeedsNewPage(673.8, height, break_line, true, true));
  EXPECT_FALSE(fit_layout::CardNeedsNewPage(673.8, height, break_line, true, false));
  EXPECT_FALSE(fit_layout::CardNeedsNewPage(673.8, height, break_line, false, true));
  // The base is 80, the "Good Through" line without a company; a company and notes add 11 each.
  EXPECT_EQ(fit_layout::CardLastLineOffset(true, true), 102);
  EXPECT_EQ(fit_layout::CardLastLineOffset(false, false), 80);
}

TEST_F(FitReportLayoutTest, ACardThatDoesNotFitStandsAloneAtTheTopOfANewPage) {
  struct Case {
    size_t steps;
    int card_page;
    double card_top;  // 0: at the return point under the signatures.
  };
  // With a company, notes and PPE the return point lies at 658.8 + 15 per step over 8.
  const std::vector<Case> cases = {
      {8, 1, 0},   // Fits whole.
      {9, 2, 40},  // The frame would fit, but its notes line would cross the break line.
      {10, 2, 40}, // The frame would reach the page's bottom edge.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    FitReportData data = SampleData(c.steps);
    data.bottom[6] = "Clean shaven";
    data.ppe = {"Safety glasses", "Ear plugs"};
    const pdf::Document doc = Render(data);
    ASSERT_EQ(doc.PageCount(), c.card_page);
    const PageDrawing first = ReadPage(doc, 1);
    const PageDrawing card_page = ReadPage(doc, c.card_page);
    const double V = CellTop(first.Find("Pass").front(), 16);
    const std::vector<Rectangle> cards = DashedRectangles(card_page);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_NEAR(cards[0].y, c.card_top == 0 ? V + 207.6 : c.card_top, kEps);
    // The card's company name is the last of its kind on the page, also when the results page and
    // the card share it.
    EXPECT_NEAR(CellTop(card_page.Find("Acme Ltd").back(), 10), cards[0].y + 5, kEps);
    if (c.card_page == 2) {
      // Alone on its page: the card's nine lines and nothing else (the verdict is a second run).
      EXPECT_EQ(card_page.texts.size(), 10u) << card_page.AllText();
      EXPECT_TRUE(card_page.images.empty());
      EXPECT_EQ(SignatureLines(first).size(), 2u);
    }
  }
}

// Every text on every page lies between the top margin and the break line, no two texts overlap,
// and the steps appear once each, in order, each page of steps under its own header bar.
void ExpectLegible(const pdf::Document& doc, size_t steps) {
  std::vector<std::string> seen;
  for (int p = 1; p <= doc.PageCount(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const PageDrawing page = ReadPage(doc, p);
    std::vector<Box> boxes;
    double first_step = -1;
    for (const TextRun& run : page.texts) {
      if (run.font == "Helvetica-Oblique") continue;  // The page number, at the foot.
      EXPECT_GT(run.baseline, 40) << run.text;
      EXPECT_LT(run.baseline, kBreakLine) << run.text;
      const Box box = BoxOf(run);
      // Each text is compared with those before it on the page, so each pair is tested once.
      for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(Overlap(box, boxes[i])) << run.text << " over " << page.texts[i].text;
      }
      boxes.push_back(box);
      if (run.text.rfind("Exercise ", 0) == 0) {
        seen.push_back(run.text);
        // Remembers the first step of this page, so the distance to the bar is checked again on
        // each page that has steps.
        if (first_step < 0) first_step = run.baseline;
      }
    }
    if (first_step >= 0) {
      const std::vector<TextRun> bar = page.Find("Step");
      ASSERT_EQ(bar.size(), 1u);
      // The same 25 as between the bar's text at 126.9 and the first step at 151.9 on the first
      // page.
      EXPECT_NEAR(first_step - bar[0].baseline, 25, kEps);
    }
  }
  // A fatal check, because the loop below reads seen by index. It ends this helper and not the
  // test that called it.
  ASSERT_EQ(seen.size(), steps);
  for (size_t i = 0; i < steps; ++i) EXPECT_EQ(seen[i], "Exercise " + std::to_string(i + 1));
}

TEST_F(FitReportLayoutTest, LongReportsStayLegibleAcrossPages) {
  struct Case {
    size_t steps;
    int pages;
    int overall_page;
    bool overall_moved;  // To the top of a page of its own.
    int signature_page;
    int card_page;
  };
  const std::vector<Case> cases = {
      {9, 2, 1, false, 1, 2},   // The card alone on page 2.
      {25, 2, 1, false, 2, 2},  // Signatures and card together on page 2.
      {30, 2, 2, true, 2, 2},   // The overall row and verdict too.
      {60, 3, 2, false, 2, 3},  // Steps over two pages, the card alone on page 3.
  };
  // At a fifth of their size these points reach from the top of the drawing area to 60 below it,
  // so a signature placed too high would cross the top margin.
  const SignaturePoints signature = {{0, 0, true}, {400, 300, true}, {800, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    FitReportData data = SampleData(c.steps);
    data.bottom[6] = "Clean shaven";
    data.ppe = {"Safety glasses", "Ear plugs"};
    const pdf::Document doc = Render(data, signature, signature);
    ASSERT_EQ(doc.PageCount(), c.pages);
    ExpectLegible(doc, c.steps);

    const PageDrawing overall = ReadPage(doc, c.overall_page);
    EXPECT_EQ(overall.Find("Overall").size(), 1u);
    EXPECT_EQ(overall.Find("Pass").front().size, 16);
    const PageDrawing signatures = ReadPage(doc, c.signature_page);
    const std::vector<Segment> lines = SignatureLines(signatures);
    ASSERT_EQ(lines.size(), 2u);
    // Each signature line has one name under it. When the card shares the page, its own "Jane Doe"
    // makes three; the operator's name on the card is part of the longer "Tested by" text and is
    // not counted.
    EXPECT_EQ(signatures.Find("Jane Doe").size() + signatures.Find("John Smith").size(),
              c.signature_page == c.card_page ? 3u : 2u);
    if (c.signature_page != c.overall_page) {
      // At the top of its page, with the signature's drawing area starting at the top margin.
      EXPECT_NEAR(lines[0].y1, 120, kEps);
    }
    if (c.overall_moved) {
      // The top margin of 40 plus the 5 between the frame and its text.
      EXPECT_NEAR(CellTop(overall.Find("Overall")[0], 11), 45, kEps);
    }
    EXPECT_EQ(DashedRectangles(ReadPage(doc, c.card_page)).size(), 1u);
    for (const Segment& s : ReadPage(doc, c.signature_page).segments) {
      // A signature line at 120 puts the start of the drawing area at 40, so the first point may
      // lie exactly on the margin but not above it.
      EXPECT_GE(std::min(s.y1, s.y2), 40);
    }
  }
}

}  // namespace
}  // namespace reporting
