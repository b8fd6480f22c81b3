/*
 * Tests the fit summary from its text input to the drawn pages. The reading tests pass an inline
 * block or a file path through ReadFitSummaryArgument and look at the table or the error that
 * comes back. The drawing tests skip that step: they hand a NumberedTable to the generator and
 * read the pages back, where the number in a row's first cell shows which rows landed on which
 * page. Footers of closed pages are looked for with the page count still an alias, and the real
 * count only after Finish.
 */
#include "reporting/fitsummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_report_fixture.h"
#include "support/read_source.h"
#include "support/page_reader.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

// The record of a test data argument, read the way run control reads it.
base::Result<FitSummaryData> ReadFitSummaryArgument(const std::string& argument) {
  // The argument is either the CSV text itself or the path of a file holding it; both kinds are
  // used below. A failure here is passed on, which is how a missing file ends up as a failed
  // record.
  base::Result<std::string> text = testing_support::ReadDataArgument(argument);
  if (!text.ok()) return text.status();
  return ReadFitSummaryData(text.value());
}

using list_report_testing::Baseline;
using list_report_testing::CellText;
using list_report_testing::FooterText;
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
constexpr double kCols[] = {40, 100, 160, 260, 360, 460, 500, 560, 720};

// The document outlives the context it was drawn with, which is destroyed on return.
pdf::Document Render(const Table& table) {
  ContextHolder holder;
  return GenerateFitSummaryReport(FitSummaryData{table}, ShortSettings(), holder.context);
}

// `first_top` is the top of row `first`. On page one the first baseline is 139.3 + 5.5 + 3.3 =
// 148.1 and the next 163.1.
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
    // Exactly one run per header means the header row is drawn once on the page, and it makes
    // runs[0] below valid.
    ASSERT_EQ(runs.size(), 1u) << c << " in " << page.AllText();
    EXPECT_EQ(runs[0].font, "Times-Roman");
    EXPECT_NEAR(runs[0].size, 11, kEps);
    EXPECT_NEAR(runs[0].x, kCols[c] + 2.835, kEps);
    EXPECT_NEAR(runs[0].baseline, Baseline(top, 11, 11), kEps);
  }
}

TEST(ReadFitSummaryData, KeepsTheWholeTableWhenEveryRowHasNineFields) {
  base::Result<FitSummaryData> data = ReadFitSummaryArgument("A,B,C,D,E,F,G,H,I\n1,2,3,4,5,6,7,8,9,10\n");
  ASSERT_TRUE(data.ok()) << data.error();
  ASSERT_EQ(data.value().data.size(), 2u);
  // Nine fields are a minimum, not a fixed width: the tenth stays in the record, though the
  // drawing leaves it out.
  EXPECT_EQ(data.value().data[1][9], "10");
}

TEST(ReadFitSummaryData, RefusesARowShorterThanTheLayout) {
  struct Case {
    const char* block;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"A,B,C,D,E,F,G,H\n1,2,3,4,5,6,7,8,9\n", "line 1 has 8 fields, the report needs at least 9"},
      {"A,B,C,D,E,F,G,H,I\n1,2,3,4,5,6,7,8\n", "line 2 has 8 fields, the report needs at least 9"},
      // Blank lines count: the short row is on line 5 of the file.
      {"A,B,C,D,E,F,G,H,I\n\n1,2,3,4,5,6,7,8,9\n  \n1,2\n",
       "line 5 has 2 fields, the report needs at least 9"},
  };
  for (const Case& c : cases) {
    base::Result<FitSummaryData> data = ReadFitSummaryArgument(c.block);
    ASSERT_FALSE(data.ok()) << c.block;
    EXPECT_EQ(data.error(), c.message);
  }
}

TEST(ReadFitSummaryData, AnEmptyFileIsAnEmptyTableAndAMissingOneAnError) {
  TempDir dir;
  // An existing file without text is valid input, unlike a path that cannot be read.
  base::Result<FitSummaryData> empty = ReadFitSummaryArgument(dir.Write("empty.csv", ""));
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_TRUE(empty.value().data.empty());
  EXPECT_FALSE(ReadFitSummaryArgument(dir.File("missing.csv")).ok());
}

TEST(GenerateFitSummaryReport, TableStartsTenBelowTheRuleInElevenPointText) {
  Table table = NumberedTable(9, 1);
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

TEST(GenerateFitSummaryReport, PageOneHoldsTwentySixRowsAndLaterPagesThirtyOne) {
  // 60 rows are 26 + 31 + 3. The last row top on page one is 139.3 + 15 * 25 = 514.3; on page two,
  // which has no letterhead above its table, it is 60 + 15 * 30 = 510.
  pdf::Document doc = Render(NumberedTable(9, 60));
  ASSERT_EQ(doc.PageCount(), 3);
  ExpectRows(DataRows(ReadPage(doc, 1)), 1, 26, 139.3);
  const PageDrawing second = ReadPage(doc, 2);
  ExpectHeaderAt(second, 40);
  ExpectRows(DataRows(second), 27, 31, 60);
  ExpectRows(DataRows(ReadPage(doc, 3)), 58, 3, 60);
}

TEST(GenerateFitSummaryReport, TwentySevenRowsPutOneRowOnPageTwo) {
  // One row more than page one holds, so the second page must open with its own header even for a
  // single row.
  pdf::Document doc = Render(NumberedTable(9, 27));
  ASSERT_EQ(doc.PageCount(), 2);
  const PageDrawing second = ReadPage(doc, 2);
  ExpectHeaderAt(second, 40);
  ExpectRows(DataRows(second), 27, 1, 60);
}

TEST(GenerateFitSummaryReport, RowsThatExactlyFillAPageLeaveNoEmptyPageBehind) {
  // Breaking right after the last row that fits, instead of when another row needs room, would
  // give 2 and 3 pages here.
  for (int rows : {26, 26 + 31}) {
    SCOPED_TRACE(rows);
    pdf::Document doc = Render(NumberedTable(9, rows));
    const int pages = rows == 26 ? 1 : 2;
    ASSERT_EQ(doc.PageCount(), pages);
    const PageDrawing last = ReadPage(doc, pages);
    ASSERT_FALSE(DataRows(last).numbers.empty());
    EXPECT_EQ(DataRows(last).numbers.back(), rows);
    if (pages > 1) {
      // The closed pages carry their footers.
      EXPECT_EQ(ReadPage(doc, pages - 1).Find(FooterText(pages - 1)).size(), 1u);
    }
    // Compression must be off before Finish, because the search below looks for plain text in the
    // bytes of the file.
    doc.SetCompression(false);
    base::Result<std::string> pdf = doc.Finish();
    ASSERT_TRUE(pdf.ok());
    EXPECT_NE(pdf.value().find("Page " + std::to_string(pages) + "/" + std::to_string(pages)),
              std::string::npos);
  }
}

TEST(GenerateFitSummaryReport, NoDataRowsGiveTheLetterheadPageAlone) {
  for (const Table& table : {Table{}, NumberedTable(9, 0)}) {
    pdf::Document doc = Render(table);
    ASSERT_EQ(doc.PageCount(), 1);
    const PageDrawing page = ReadPage(doc, 1);
    EXPECT_TRUE(page.Find("H0").empty()) << page.AllText();
    EXPECT_EQ(page.texts.size(), 5u) << page.AllText();
  }
}

TEST(GenerateFitSummaryReport, TheLogoTypeComesFromItsName) {
  TempDir dir;
  // Both files are written before the first pass and stay in place while `dir` lives.
  for (const std::string& logo : {dir.Write("logo", "x"), dir.Write("logo.bmp", "x")}) {
    ContextHolder holder;
    Settings settings = ShortSettings();
    settings.logo = logo;
    pdf::Document doc =
        GenerateFitSummaryReport(FitSummaryData{NumberedTable(9, 3)}, settings, holder.context);
    EXPECT_TRUE(doc.HasError()) << logo;
    EXPECT_EQ(doc.PageCount(), 1) << logo;
  }
}

}  // namespace
}  // namespace reporting
