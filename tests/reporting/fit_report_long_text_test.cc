// The fit report with the long texts people really type: values that wrap within their column,
// step names that wrap, and a card whose lines wrap inside its frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "reporting/fit_report.h"
#include "support/picture_files.h"
#include "support/page_reader.h"
#include "support/text_boxes.h"

namespace reporting {
namespace {

using testing_support::Box;
using testing_support::BoxOf;
using testing_support::PageDrawing;
using testing_support::ReadPage;
using testing_support::Rectangle;
using testing_support::TextRun;

constexpr double kEps = 1e-6;
constexpr double kCellMargin = 2.835;
constexpr double kRightMargin = 555.28;
constexpr double kBreakLine = 785.19;
constexpr const char* kLongNotes =
    "Annual fit test; clean shaven; subject reports discomfort at the bridge of the nose after "
    "ten minutes of wear";
constexpr const char* kLongRespirator = "3M 7502 Half Facepiece Elastomeric with Cool Flow Valve";

// A fit test as an occupational health office types it.
FitReportData LongData(size_t steps) {
  FitReportData data;
  data.header = {"Doe", "Jane", "Senior Laboratory Technician",
                 "Northwind Chemical Company of the Pacific Northwest", "PFT-20417", "2024-01-15",
                 "2024-06-03", "1717430400"};
  data.mask = {"OSHA CNP", "15.0 mmH2O", kLongRespirator, "Medium", "Elastomeric"};
  data.bottom = {"Whitaker", "Sam", "100", "318", "0.31%", "Fail", kLongNotes};
  for (size_t i = 1; i <= steps; ++i) {
    data.steps.push_back({std::to_string(i), "Head Side to Side", "0.2" + std::to_string(i % 10) + "%",
                         std::to_string(100 + i)});
  }
  data.ppe = {"Safety Glasses", "Ear Plugs", "Hard Hat", "Hearing Protection", "Steel Toe Boots"};
  return data;
}

double CellTop(const TextRun& run, double h) { return run.baseline - h / 2 - 0.3 * run.size; }

class FitReportLongTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    settings_.line1 = "Northwind Chemical Co.";
    settings_.logo = GR_SOURCE_DIR "/tests/reporting/fixtures/list_logo.png";
  }

  pdf::Document Render(const FitReportData& data) {
    pdf::Document doc = GenerateFitReport(data, {}, {}, settings_, context_);
    doc.SetCompression(false);
    EXPECT_FALSE(doc.HasError()) << doc.FirstError().message();
    return doc;
  }

  Settings settings_;
  ReportContext context_{0, base::ProcessTimeZone(), testing_support::ReadPicturesFromDisk()};
};

// The runs written at column left edge `x`, in drawing order.
std::vector<TextRun> RunsAt(const PageDrawing& page, double x) {
  std::vector<TextRun> runs;
  for (const TextRun& run : page.texts) {
    if (std::abs(run.x - (x + kCellMargin)) < kEps) runs.push_back(run);
  }
  return runs;
}

// The lines that follow the run starting with `first` at the same x, 11 apart, joined by blanks.
std::vector<TextRun> LinesFrom(const PageDrawing& page, const std::string& first) {
  std::vector<TextRun> lines;
  for (const TextRun& run : page.texts) {
    if (lines.empty()) {
      if (run.text.rfind(first, 0) == 0) lines.push_back(run);
    } else if (std::abs(run.x - lines[0].x) < kEps &&
               std::abs(run.baseline - lines.back().baseline - 11) < kEps) {
      lines.push_back(run);
    }
  }
  return lines;
}

std::string Joined(const std::vector<TextRun>& lines) {
  std::string text;
  for (const TextRun& line : lines) text += (text.empty() ? "" : " ") + line.text;
  return text;
}

TEST_F(FitReportLongTextTest, InformationValuesWrapWithinTheirColumn) {
  const pdf::Document doc = Render(LongData(3));
  const PageDrawing page = ReadPage(doc, 1);

  // The respirator wraps before the protocol's column; the notes and the PPE list, whose row has
  // nothing to their right, before the right margin.
  struct Value {
    std::string text;
    double right;  // Of its column.
  };
  const std::vector<Value> values = {
      {kLongRespirator, 340},
      {kLongNotes, kRightMargin},
      {"Safety Glasses,Ear Plugs,Hard Hat,Hearing Protection,Steel Toe Boots", kRightMargin}};
  for (const Value& value : values) {
    SCOPED_TRACE(value.text);
    const std::vector<TextRun> lines = LinesFrom(page, value.text.substr(0, 10));
    ASSERT_FALSE(lines.empty()) << page.AllText();
    EXPECT_EQ(Joined(lines), value.text);
    for (const TextRun& line : lines) {
      EXPECT_NEAR(line.x, 200 + kCellMargin, kEps);
      EXPECT_LE(BoxOf(line).right, value.right - kCellMargin + kEps) << line.text;
    }
  }
  // Each row starts 15 below the last line of the row above it.
  const std::vector<TextRun> respirator = LinesFrom(page, "3M 7502");
  ASSERT_GE(respirator.size(), 2u);
  EXPECT_NEAR(CellTop(page.Find("Size & Type:")[0], 11), CellTop(respirator.back(), 11) + 15, kEps);
  const std::vector<TextRun> notes = LinesFrom(page, "Annual fit test");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NEAR(CellTop(page.Find("PPE:")[0], 11), CellTop(notes.back(), 11) + 15, kEps);
  // The separator line follows the last line of the table.
  const std::vector<TextRun> ppe = LinesFrom(page, "Safety Glasses");
  bool separator = false;
  for (const auto& s : page.segments) {
    if (s.x1 == 40 && s.x2 == 550 &&
        std::abs(s.y1 - (CellTop(ppe.back(), 11) + 16.5)) < kEps) {
      separator = true;
    }
  }
  EXPECT_TRUE(separator);
  EXPECT_EQ(testing_support::Overprints(page), std::vector<std::string>{});
}

TEST_F(FitReportLongTextTest, StepRowsThatWrapStayWholeOnOnePage) {
  FitReportData data = LongData(0);
  for (int i = 1; i <= 30; ++i) {
    data.steps.push_back({std::to_string(i), "Bending over to touch the toes, then standing up again",
                         "0.21%", "150"});
  }
  const pdf::Document doc = Render(data);
  ASSERT_GE(doc.PageCount(), 2);
  int seen = 0;
  for (int p = 1; p <= doc.PageCount(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const PageDrawing page = ReadPage(doc, p);
    EXPECT_EQ(testing_support::Overprints(page), std::vector<std::string>{});
    const std::vector<TextRun> names = RunsAt(page, 100);
    // Every page of steps holds whole names: each starts with its number and ends the sentence.
    std::string name;
    for (const TextRun& run : names) {
      if (run.text == "Step" || run.text == "Overall") continue;
      EXPECT_LT(run.baseline, kBreakLine) << run.text;
      name += (name.empty() ? "" : " ") + run.text;
      if (name.find("standing up again") != std::string::npos) {
        ++seen;
        EXPECT_EQ(name, std::to_string(seen) +
                            " Bending over to touch the toes, then standing up again");
        name.clear();
      }
    }
    EXPECT_EQ(name, "") << "a step name is torn across pages";
  }
  EXPECT_EQ(seen, 30);
}


// The dashed card frame of a page, if it has one.
bool CardFrame(const PageDrawing& page, Rectangle& frame) {
  for (const Rectangle& r : page.rectangles) {
    if (r.dashed) {
      frame = r;
      return true;
    }
  }
  return false;
}

Box BoxOfRect(const Rectangle& r) { return {r.x, r.x + r.w, r.y, r.y + r.h}; }

TEST_F(FitReportLongTextTest, CardLinesWrapInsideTheFrameWhichGrowsAndMovesWhole) {
  struct Case {
    std::string name;
    std::string company;
    std::string fit_factor;
    std::string verdict;
  };
  const std::vector<Case> cases = {
      {"long notes", "Northwind Chemical Company of the Pacific Northwest", "318", "Fail"},
      {"long company",
       "Northwind Chemical Company of the Pacific Northwest, Occupational Health Division", "318",
       "Pass"},
      {"wide fit factor", "Acme", "318 (exercises 1 to 8, the lowest of three repeated tests)",
       "Fail - retest required after shaving"},
  };
  for (const Case& c : cases) {
    // The card moves down with the steps: at some count it stops fitting under the signatures.
    size_t card_lines = 0;
    for (size_t steps = 0; steps <= 24; steps += 2) {
      SCOPED_TRACE(c.name + ", " + std::to_string(steps) + " steps");
      FitReportData data = LongData(steps);
      data.header[3] = c.company;
      data.bottom[3] = c.fit_factor;
      data.bottom[5] = c.verdict;
      const pdf::Document doc = Render(data);
      const PageDrawing page = ReadPage(doc, doc.PageCount());
      Rectangle frame;
      ASSERT_TRUE(CardFrame(page, frame));
      // Text, frame and verdict together: every text under the frame's top lies inside it.
      size_t inside = 0;
      for (const TextRun& run : page.texts) {
        if (run.baseline < frame.y) continue;
        EXPECT_TRUE(testing_support::Inside(BoxOf(run), BoxOfRect(frame))) << run.text;
        ++inside;
      }
      if (card_lines == 0) card_lines = inside;
      EXPECT_EQ(inside, card_lines) << "card text left on another page";
      EXPECT_EQ(testing_support::Overprints(page), std::vector<std::string>{});
      // The frame grows by the extra lines; the last line keeps today's distance from its bottom.
      EXPECT_GT(frame.h, 155);
      EXPECT_LE(frame.y + frame.h, 841.89);
      // Centred lines stay centred on the card's axis.
      const TextRun expiry = LinesFrom(page, "Good Through: ")[0];
      EXPECT_NEAR((BoxOf(expiry).left + BoxOf(expiry).right) / 2, 318 + kCellMargin, 1e-3);
    }
  }
}

TEST_F(FitReportLongTextTest, ReportsOfSeveralPagesNumberEveryPageAndOnePageReportsNone) {
  struct Case {
    size_t steps;
    std::string notes;
    int pages;
  };
  for (const Case& c : std::vector<Case>{{2, "Clean shaven", 1}, {40, kLongNotes, 2},
                                         {60, kLongNotes, 3}}) {
    SCOPED_TRACE(std::to_string(c.steps) + " steps");
    FitReportData data = LongData(c.steps);
    data.bottom[6] = c.notes;
    pdf::Document doc = Render(data);
    const int pages = doc.PageCount();
    EXPECT_EQ(pages, c.pages);
    base::Result<std::string> bytes = doc.Finish();
    ASSERT_TRUE(bytes.ok());
    for (int p = 1; p <= pages; ++p) {
      const std::vector<TextRun> footer = ReadPage(doc, p).Find("Page " + std::to_string(p) + "/{nb}");
      if (pages == 1) {
        EXPECT_TRUE(footer.empty());
        EXPECT_EQ(bytes.value().find("(Page "), std::string::npos);
        continue;
      }
      // As on the list reports: Helvetica-Oblique 8, centred between the margins, its baseline
      // 12.6 above the bottom edge.
      ASSERT_EQ(footer.size(), 1u);
      EXPECT_EQ(footer[0].font, "Helvetica-Oblique");
      EXPECT_EQ(footer[0].size, 8);
      EXPECT_NEAR(footer[0].baseline, 841.89 - 12.6, 1e-6);
      const Box box = BoxOf(footer[0]);
      EXPECT_NEAR((box.left + box.right) / 2, 40 + (595.28 - 80) / 2, 1e-6);
      const std::string shown = "(Page " + std::to_string(p) + "/" + std::to_string(pages) + ")";
      EXPECT_NE(bytes.value().find(shown), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace reporting
