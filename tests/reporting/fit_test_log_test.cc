/*
 * Renders numbered tables with the fit test log generator, then reads the drawn page back and
 * compares texts, fonts and positions with the expected layout. A table goes through Render, or
 * straight to GenerateFitTestLog when a test needs its own settings. Page breaks and the reading
 * of this report's data are tested in list_reports_test.cc, so the tests here stay on page one.
 */
#include "reporting/fit_test_log.h"

#include <gtest/gtest.h>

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
using list_report_testing::NumberedTable;
using list_report_testing::ShortSettings;
using testing_support::PageDrawing;
using testing_support::ReadPage;
using testing_support::TempDir;

// Positions read back from the page carry the three decimals the writer prints.
constexpr double kEps = 1e-3;
// Left edges of the nine columns. Text starts 2.835 further right, so column 0 is expected at x
// 42.835.
constexpr double kCols[] = {40, 100, 160, 260, 360, 460, 500, 560, 720};

pdf::Document Render(const Table& table) {
  ContextHolder holder;
  return GenerateFitTestLog(FitTestLogData{table}, ShortSettings(), holder.context);
}

// Rows are 15 apart although their text line is 11 high. A failed ASSERT leaves only this helper,
// not the calling test, and keeps the loop from indexing past the rows found.
void ExpectRows(const DrawnRows& rows, int first, int count, double first_top) {
  ASSERT_EQ(rows.numbers.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(rows.numbers[i], first + i);
    EXPECT_NEAR(rows.baselines[i], Baseline(first_top + 15 * i, 11, 11), kEps) << i;
  }
}

void ExpectHeaderAt(const PageDrawing& page, double top) {
  for (size_t c = 0; c < 9; ++c) {
    const auto runs = page.Find(HeaderText(c));
    ASSERT_EQ(runs.size(), 1u) << c << " in " << page.AllText();
    EXPECT_EQ(runs[0].font, "Times-Roman");
    EXPECT_NEAR(runs[0].size, 11, kEps);
    EXPECT_NEAR(runs[0].x, kCols[c] + 2.835, kEps);
    EXPECT_NEAR(runs[0].baseline, Baseline(top, 11, 11), kEps);
  }
}

TEST(GenerateFitTestLog, TableStartsTenBelowTheRuleInElevenPointText) {
  Table table = NumberedTable(9, 1);
  // Row 0 is the header, so this gives the one data row a tenth field, for which the layout has no
  // column.
  table[1].push_back("past the last column");
  pdf::Document doc = Render(table);
  ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();
  const PageDrawing page = ReadPage(doc, 1);
  EXPECT_EQ(page.Find("Fit Test Log").size(), 1u);
  ExpectHeaderAt(page, 119.3);
  ExpectRows(DataRows(page), 1, 1, 139.3);
  for (size_t c = 0; c < 9; ++c) {
    const auto cell = page.Find(CellText(1, c));
    ASSERT_EQ(cell.size(), 1u) << c;
    EXPECT_NEAR(cell[0].x, kCols[c] + 2.835, kEps);
  }
  EXPECT_TRUE(page.Find("past the last column").empty());
  EXPECT_TRUE(page.rectangles.empty());
  ASSERT_EQ(page.images.size(), 1u);
  EXPECT_NEAR(page.images[0].x, 709.89, kEps);
}

TEST(GenerateFitTestLog, NoDataRowsGiveTheLetterheadPageAlone) {
  // A table without rows and one with only a header must look the same: the header is not drawn
  // without data.
  for (const Table& table : {Table{}, NumberedTable(9, 0)}) {
    pdf::Document doc = Render(table);
    ASSERT_EQ(doc.PageCount(), 1);
    const PageDrawing page = ReadPage(doc, 1);
    EXPECT_TRUE(page.Find("H0").empty()) << page.AllText();
    EXPECT_EQ(page.texts.size(), 5u) << page.AllText();
  }
}

TEST(GenerateFitTestLog, TheLogoTypeComesFromItsName) {
  TempDir dir;
  for (const std::string& logo : {dir.Write("logo", "x"), dir.Write("logo.bmp", "x")}) {
    ContextHolder holder;
    Settings settings = ShortSettings();
    settings.logo = logo;
    pdf::Document doc =
        GenerateFitTestLog(FitTestLogData{NumberedTable(9, 3)}, settings, holder.context);
    // A bad logo shows in the document's error state; a document with its single page still comes
    // back.
    EXPECT_TRUE(doc.HasError()) << logo;
    EXPECT_EQ(doc.PageCount(), 1) << logo;
  }
}

}  // namespace
}  // namespace reporting
