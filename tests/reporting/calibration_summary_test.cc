/*
 * Renders the calibration summary from small tables, reads the drawn pages back and compares text,
 * boxes, clips and images with the expected layout. Columns start at x 40, 60 apart, and rows are
 * 15 high. The first page has room for 25 data rows below the heading and header row, a later page
 * for 31, and a box starts 2.5 above a page's first data row. The tests share no state: each
 * renders its own documents.
 */
#include "reporting/calibration_summary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "list_report_fixture.h"
#include "support/page_reader.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

using list_report_testing::Baseline;
using list_report_testing::CellText;
using list_report_testing::HeaderText;
using list_report_testing::ContextHolder;
using list_report_testing::DataRows;
using list_report_testing::DrawnRows;
using list_report_testing::LogoPath;
using list_report_testing::NumberedTable;
using list_report_testing::ShortSettings;
using testing_support::PageDrawing;
using testing_support::ReadPage;
using testing_support::TempDir;

// Positions read back from the page carry the three decimals the writer prints.
constexpr double kEps = 1e-3;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The context lives only for this call, while the tests go on reading the returned document after
// it is gone.
pdf::Document Render(const Table& table) {
  ContextHolder holder;
  return GenerateCalibrationSummary(CalibrationSummaryData{table}, ShortSettings(), holder.context);
}

// The tops of `count` rows starting at `first`, 15 apart, as baselines of 10-point text.
std::vector<double> RowBaselines(double first, int count) {
  // Only the tops are stepped here, and Baseline turns each into a text position: first 55 and
  // count 2 give the tops 55 and 70.
  std::vector<double> baselines;
  for (int i = 0; i < count; ++i) baselines.push_back(Baseline(first + 15 * i, 10, 10));
  return baselines;
}

std::vector<int> Numbers(int first, int count) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(first + i);
  return numbers;
}

// `first` is the number of the first data row expected on the page and `first_top` the y of its
// top. The size is asserted before the loop because the loop indexes the baselines read from the
// page; a failed assert leaves this helper, not the calling test.
void ExpectRows(const DrawnRows& rows, int first, int count, double first_top) {
  EXPECT_EQ(rows.numbers, Numbers(first, count));
  ASSERT_EQ(rows.baselines.size(), static_cast<size_t>(count));
  const std::vector<double> expected = RowBaselines(first_top, count);
  for (int i = 0; i < count; ++i) EXPECT_NEAR(rows.baselines[i], expected[i], kEps) << i;
}

// The page must hold exactly one rectangle, an outline from x 220 to 700. `top` and `bottom` are
// both y positions measured down the page, so the height is checked through the bottom edge.
void ExpectBox(const PageDrawing& page, double top, double bottom) {
  ASSERT_EQ(page.rectangles.size(), 1u);
  const testing_support::Rectangle& box = page.rectangles[0];
  EXPECT_NEAR(box.x, 220, kEps);
  EXPECT_NEAR(box.w, 480, kEps);
  EXPECT_NEAR(box.y, top, kEps);
  EXPECT_NEAR(box.y + box.h, bottom, kEps);
  EXPECT_FALSE(box.filled);
  EXPECT_NEAR(box.line_width, 1, kEps);
}

TEST(GenerateCalibrationSummary, HeadingReadsAsOneLineWithASubscriptTwo) {
  pdf::Document doc = Render(NumberedTable(12, 1));
  ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();
  const PageDrawing page = ReadPage(doc, 1);
  EXPECT_EQ(page.Find("Leak Orifice Calibration Data Report").size(), 1u);

  const auto first = page.Find("Pressure of Orifice at Flow Rate (inH");
  const auto two = page.Find("2");
  const auto last = page.Find("O)");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(two.size(), 1u);
  ASSERT_EQ(last.size(), 1u);
  // The heading's line starts at y 115.3.
  EXPECT_NEAR(first[0].baseline, Baseline(115.3, 12, 12), kEps);
  EXPECT_NEAR(first[0].size, 12, kEps);
  EXPECT_NEAR(two[0].size, 10, kEps);
  // y grows down the page, so + 3 puts the subscript below the heading's baseline.
  EXPECT_NEAR(two[0].baseline, first[0].baseline + 3, kEps);
  EXPECT_NEAR(last[0].baseline, first[0].baseline, kEps);
  EXPECT_NEAR(last[0].size, 12, kEps);

  // A separate document measures the text, so the font changes made here do not touch the one
  // under test.
  pdf::Document scratch(pdf::Orientation::kLandscape);
  scratch.SetFont("Times", pdf::FontStyle::kRegular, 12);
  const double heading_width = scratch.TextWidth("Pressure of Orifice at Flow Rate (inH");
  // Only the part before the subscript is centred, in the 761.89 between the margins at 40 and
  // 801.89, and then shifted by the cell margin of 2.835. The "2" and the "O)" follow from where
  // it ends.
  EXPECT_NEAR(first[0].x, 40 + (761.89 - heading_width) / 2 + 2.835, kEps);
  EXPECT_NEAR(two[0].x, first[0].x + heading_width, kEps);
  // The size has to change before the next measurement, since the "2" is drawn at 10, not 12.
  scratch.SetFontSize(10);
  EXPECT_NEAR(last[0].x, two[0].x + scratch.TextWidth("2"), kEps);
}

TEST(GenerateCalibrationSummary, HeaderRowCarriesTheUnitsAndDataCellsDoNot) {
  Table table = NumberedTable(12, 1);
  // Row 0 is the header, so this gives the first data row a thirteenth cell, which must not be
  // drawn.
  table[1].push_back("past the last column");
  pdf::Document doc = Render(table);
  const PageDrawing page = ReadPage(doc, 1);
  for (size_t c = 0; c < 12; ++c) {
    std::string header = HeaderText(c);
    // Columns 3 to 10 carry the flow unit and column 11 the pressure unit; columns 0 to 2 have
    // none. The data cells are looked up below by their bare text.
    if (c >= 3 && c <= 10) header += " CC\\MIN";
    if (c == 11) header += " (PSI)";
    const auto runs = page.Find(header);
    ASSERT_EQ(runs.size(), 1u) << header << " in " << page.AllText();
    EXPECT_EQ(runs[0].font, "Times-Roman");
    EXPECT_NEAR(runs[0].size, 10, kEps);
    EXPECT_NEAR(runs[0].x, 40 + 60.0 * c + 2.835, kEps) << header;
    EXPECT_NEAR(runs[0].baseline, Baseline(135.3, 10, 10), kEps) << header;

    const std::string cell = CellText(1, c);
    ASSERT_EQ(page.Find(cell).size(), 1u) << cell;
    EXPECT_NEAR(page.Find(cell)[0].x, 40 + 60.0 * c + 2.835, kEps) << cell;
  }
  EXPECT_TRUE(page.Find("past the last column").empty());
}

// The UTF-16BE hexadecimal text string of an ASCII text, as an ActualText gives it.
std::string Utf16Hex(const std::string& ascii) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex = "<FEFF";
  // The high byte is fixed at 00, so this holds for ASCII only. "A" is 0x41: the shift gives 4 and
  // the mask 1, so it becomes 0041 after the FEFF byte order mark.
  for (unsigned char c : ascii) hex.append("00").append({kHex[c >> 4], kHex[c & 15]});
  return hex + ">";
}

TEST(GenerateCalibrationSummary, ALongCellDrawsOnlyTheGlyphsThatFitItsColumnAndCopiesWhole) {
  struct Case {
    size_t column;
    std::string text;
    double right;  // Of the clip.
  };
  // Column 1 runs from 100 to 160. The last column starts at 700 and reaches the right margin at
  // 801.89, so it is wider than the 60 of the others.
  const std::vector<Case> cases = {
      {1, "a long description of the orifice that passes several columns", 160},
      {11, "14.696 psi at sea level, measured before and after the run", 801.89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Table table = NumberedTable(12, 1);
    table[1][c.column] = c.text;
    pdf::Document doc = Render(table);
    const PageDrawing page = ReadPage(doc, 1);
    std::vector<testing_support::TextRun> runs;
    for (const testing_support::TextRun& run : page.texts) {
      // The drawn text is a shortened start of the value, so it is found as a prefix. An empty run
      // is a prefix of any text and has to be left out.
      if (!run.text.empty() && c.text.starts_with(run.text)) runs.push_back(run);
    }
    ASSERT_EQ(runs.size(), 1u) << page.AllText();
    // The glyphs that end within the column, and not one more.
    const double end = runs[0].x + doc.TextWidth(runs[0].text);
    // The last column keeps the 2.835 cell margin free at its right, so its text must end by
    // 799.055; in column 1 the text may run up to the edge at 160.
    EXPECT_LE(end, c.right - (c.column == 11 ? 2.835 : 0) + kEps);
    const std::string one_more = c.text.substr(0, runs[0].text.size() + 1);
    EXPECT_GT(runs[0].x + doc.TextWidth(one_more), c.right - (c.column == 11 ? 2.835 : 0));
    // The whole value is what copying gives.
    EXPECT_NE(doc.PageContent(1).find("/Span << /ActualText " + Utf16Hex(c.text) + " >> BDC"),
              std::string::npos);
    EXPECT_NEAR(runs[0].x, 40 + 60 * c.column + 2.835, kEps);
    EXPECT_NEAR(runs[0].baseline, Baseline(150.3, 10, 10), kEps);
    ASSERT_TRUE(runs[0].clipped);
    EXPECT_NEAR(runs[0].clip.x, 40 + 60 * c.column, kEps);
    EXPECT_NEAR(runs[0].clip.x + runs[0].clip.w, c.right, kEps);
    // The clip covers the row's band rather than its text cell: it starts 2.5 above the row's top,
    // at 147.8, like the box.
    EXPECT_NEAR(runs[0].clip.y, 150.3 - 2.5, kEps);
    EXPECT_NEAR(runs[0].clip.h, 15, kEps);
    // Its neighbours, and the cells that fit, are drawn as they always were.
    for (const testing_support::TextRun& run : page.texts) {
      if (run.text != runs[0].text) {
        EXPECT_FALSE(run.clipped) << run.text;
      }
    }
  }
}

TEST(GenerateCalibrationSummary, AFullLaterPageHoldsItsRowsInOneBox) {
  pdf::Document doc = Render(NumberedTable(12, 60));
  ASSERT_EQ(doc.PageCount(), 3);
  // Sixty rows split into 25, 31 and 4, so page 2 is the full one; its box ends at 520, the bottom
  // of its last row.
  ExpectBox(ReadPage(doc, 2), 52.5, 52.5 + 31 * 15 + 2.5);
}

TEST(GenerateCalibrationSummary, TwentySixRowsGiveTwoBoxedPages) {
  pdf::Document doc = Render(NumberedTable(12, 26));
  ASSERT_EQ(doc.PageCount(), 2);
  const PageDrawing first = ReadPage(doc, 1);
  // 25 rows of 15 from 150.3 end at 525.3. The 26th opens page 2 at 55, and its box closes at 70.
  ExpectBox(first, 147.8, 525.3);
  const PageDrawing second = ReadPage(doc, 2);
  ExpectRows(DataRows(second), 26, 1, 55);
  ExpectBox(second, 52.5, 70);
}

TEST(GenerateCalibrationSummary, AnExactlyFullLastPageKeepsItsRowsInABox) {
  // Either count fills its last page to the final row, where a page break made too early would
  // leave an empty page behind.
  for (int rows : {25, 25 + 31}) {
    SCOPED_TRACE(rows);
    pdf::Document doc = Render(NumberedTable(12, rows));
    const PageDrawing last = ReadPage(doc, doc.PageCount());
    ASSERT_EQ(last.rectangles.size(), 1u);
    // A box without rows is 2.5 high, so anything taller shows that the last page holds rows.
    EXPECT_GT(last.rectangles[0].h, 2.5);
  }
}

TEST(GenerateCalibrationSummary, NoDataRowsGiveOneFlatBoxAndNoTableText) {
  // A table with no rows at all and one with only its header must look the same: the heading
  // stays, and the header row is not drawn.
  for (const Table& table : {Table{}, NumberedTable(12, 0)}) {
    pdf::Document doc = Render(table);
    ASSERT_EQ(doc.PageCount(), 1);
    const PageDrawing page = ReadPage(doc, 1);
    EXPECT_TRUE(page.Find("H0").empty());
    ASSERT_EQ(page.Find("O)").size(), 1u);
    // The table would start at y 135.3.
    ExpectBox(page, 147.8, 150.3);
  }
}

// The report places whichever logo run control gives it (see CalibrationLogoPath), known by what
// the file holds, not by its name.
TEST(GenerateCalibrationSummary, TheLogoIsKnownByItsContent) {
  TempDir root;
  const std::string misnamed = root.Write("logo.jpg", ReadBytes(LogoPath()));
  struct Case {
    std::string logo;
    bool placed;
  };
  // The second path is never written to the folder, and a logo that cannot be read must leave the
  // document in error.
  const std::vector<Case> cases = {{misnamed, true}, {root.File("not-there.png"), false}};
  for (const Case& c : cases) {
    ContextHolder holder;
    Settings settings = ShortSettings();
    settings.logo = c.logo;
    pdf::Document doc =
        GenerateCalibrationSummary(CalibrationSummaryData{NumberedTable(12, 2)}, settings,
                                   holder.context);
    ASSERT_EQ(!doc.HasError(), c.placed) << c.logo;
    // A document in error has no page worth reading, so the position checks run only for the logo
    // that is placed.
    if (!c.placed) continue;
    const PageDrawing page = ReadPage(doc, 1);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_NEAR(page.images[0].x, 709.89, kEps);
    EXPECT_NEAR(page.images[0].y, 35, kEps);
  }
}

}  // namespace
}  // namespace reporting
