// What the two list reports (the calibration summary and the fit test log) share, as one table of
// their layouts: reading a table that is wide enough, refusing a short row by its line, and paging
// a table with the header row on every page and "Page i/N" beneath.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "list_report_fixture.h"
#include "reporting/calibration_summary.h"
#include "reporting/fit_test_log.h"
#include "support/page_reader.h"
#include "support/pdf_tools.h"
#include "support/read_source.h"
#include "support/save_to_file.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

using list_report_testing::Baseline;
using list_report_testing::ContextHolder;
using list_report_testing::DataRows;
using list_report_testing::FooterText;
using list_report_testing::HeaderText;
using list_report_testing::NumberedTable;
using list_report_testing::ShortSettings;
using testing_support::PageDrawing;
using testing_support::ReadPage;
using testing_support::TempDir;

// Positions read back from the page carry the three decimals the writer prints.
constexpr double kEps = 1e-3;

// One list report's layout, as its tests see it.
struct ListReport {
  std::string name;
  size_t columns;
  std::function<base::Result<TextTable>(std::string text)> read;
  std::function<pdf::Document(const Table& table)> render;
  double text_size;        // Of the header and data rows; a row's line is as high.
  int first_page_rows;     // Data rows on the letterhead page.
  double first_row_top;    // The first data row's top there.
  int later_page_rows;     // Data rows on every later page.
  double later_row_top;    // The first data row's top there, below the header row at 40.
};

// The table of a report's record read from `text` by `read`, whose record holds it in `table`.
template <typename Record>
std::function<base::Result<TextTable>(std::string)> TableReader(
    base::Result<Record> (*read)(std::string), TextTable Record::*table) {
  return [read, table](std::string text) -> base::Result<TextTable> {
    base::Result<Record> record = read(std::move(text));
    if (!record.ok()) return record.status();
    return std::move(record.value().*table);
  };
}

// Draws a table with `generate` at a fixed clock, with short letterhead settings.
template <typename Record>
std::function<pdf::Document(const Table&)> Renderer(
    pdf::Document (*generate)(const Record&, Settings, const ReportContext&)) {
  return [generate](const Table& table) {
    ContextHolder holder;
    return generate(Record{table}, ShortSettings(), holder.context);
  };
}

const ListReport kCalibrationSummary = {
    "CalibrationSummary", 12,
    TableReader(&ReadCalibrationSummaryData, &CalibrationSummaryData::table),
    Renderer(&GenerateCalibrationSummary),
    10, 25, 150.3, 31, 55,
};

const ListReport kFitTestLog = {
    "FitTestLog", 9,
    TableReader(&ReadFitTestLogData, &FitTestLogData::table),
    Renderer(&GenerateFitTestLog),
    11, 26, 139.3, 31, 60,
};

class ListReportTest : public testing::TestWithParam<ListReport> {
 protected:
  // The table of a test data argument, read the way run control reads it.
  base::Result<TextTable> ReadArgument(const std::string& argument) const {
    base::Result<std::string> text = testing_support::ReadDataArgument(argument);
    if (!text.ok()) return text.status();
    return GetParam().read(text.value());
  }

  // Expects the data rows `first`.. on a page, `count` of them, one line apart from `top`.
  void ExpectRows(const PageDrawing& page, int first, int count, double top) const {
    const list_report_testing::DrawnRows rows = DataRows(page);
    ASSERT_EQ(rows.numbers.size(), static_cast<size_t>(count));
    const double size = GetParam().text_size;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(rows.numbers[i], first + i);
      EXPECT_NEAR(rows.baselines[i], Baseline(top + 15 * i, size, size), kEps) << i;
    }
  }
};

// The runs of column `column`'s header on a page (the calibration summary adds units to some).
std::vector<testing_support::TextRun> HeaderRuns(const PageDrawing& page, size_t column) {
  const std::string header = HeaderText(column);
  std::vector<testing_support::TextRun> runs;
  for (const testing_support::TextRun& run : page.texts) {
    if (run.text == header || run.text.rfind(header + " ", 0) == 0) runs.push_back(run);
  }
  return runs;
}

// "1,2,...,n": a row of `n` fields.
std::string Fields(size_t n) {
  std::string row = "1";
  for (size_t i = 2; i <= n; ++i) row += "," + std::to_string(i);
  return row;
}

TEST_P(ListReportTest, KeepsTheWholeTableWhenEveryRowIsWideEnough) {
  const size_t n = GetParam().columns;
  base::Result<TextTable> table = ReadArgument(Fields(n) + "\n" + Fields(n) + ",extra\n");
  ASSERT_TRUE(table.ok()) << table.error();
  ASSERT_EQ(table.value().size(), 2u);
  ASSERT_EQ(table.value()[1].size(), n + 1);
  EXPECT_EQ(table.value()[1][n], "extra");
}

TEST_P(ListReportTest, RefusesARowShorterThanTheLayoutByItsLineInTheFile) {
  const size_t n = GetParam().columns;
  const std::string needs = ", the report needs at least " + std::to_string(n);
  struct Case {
    std::string block;
    std::string message;
  };
  const std::vector<Case> cases = {
      {Fields(n - 1) + "\n" + Fields(n) + "\n",
       "line 1 has " + std::to_string(n - 1) + " fields" + needs},
      {Fields(n) + "\n" + Fields(n - 1) + "\n",
       "line 2 has " + std::to_string(n - 1) + " fields" + needs},
      // Blank lines count: the short row is on line 5 of the file.
      {Fields(n) + "\n\n" + Fields(n) + "\n  \n1,2\n", "line 5 has 2 fields" + needs},
  };
  for (const Case& c : cases) {
    base::Result<TextTable> table = ReadArgument(c.block);
    ASSERT_FALSE(table.ok()) << c.block;
    EXPECT_EQ(table.error(), c.message);
  }
}

TEST_P(ListReportTest, AnEmptyFileIsAnEmptyTableAndAMissingOneAnError) {
  TempDir dir;
  for (const char* empty : {"", "\n  \n"}) {
    base::Result<TextTable> table = ReadArgument(dir.Write("empty.csv", empty));
    ASSERT_TRUE(table.ok()) << table.error();
    EXPECT_TRUE(table.value().empty());
  }
  EXPECT_FALSE(ReadArgument(dir.File("missing.csv")).ok());
}

TEST_P(ListReportTest, RowsFillTheFirstPageThenLaterPagesUnderTheirOwnHeaderRow) {
  const ListReport& report = GetParam();
  const int rows = report.first_page_rows + report.later_page_rows + 3;
  pdf::Document doc = report.render(NumberedTable(report.columns, rows));
  ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();
  ASSERT_EQ(doc.PageCount(), 3);
  ExpectRows(ReadPage(doc, 1), 1, report.first_page_rows, report.first_row_top);
  ExpectRows(ReadPage(doc, 2), report.first_page_rows + 1, report.later_page_rows,
             report.later_row_top);
  ExpectRows(ReadPage(doc, 3), report.first_page_rows + report.later_page_rows + 1, 3,
             report.later_row_top);
  for (int p = 2; p <= 3; ++p) {
    const PageDrawing page = ReadPage(doc, p);
    for (size_t c = 0; c < report.columns; ++c) {
      const auto header = HeaderRuns(page, c);
      ASSERT_EQ(header.size(), 1u) << "page " << p << ": " << page.AllText();
      EXPECT_NEAR(header[0].baseline, Baseline(40, report.text_size, report.text_size), kEps);
    }
  }
}

TEST_P(ListReportTest, RowsThatExactlyFillAPageLeaveNoEmptyPageBehind) {
  const ListReport& report = GetParam();
  for (int pages : {1, 2}) {
    const int rows = report.first_page_rows + (pages - 1) * report.later_page_rows;
    SCOPED_TRACE(rows);
    pdf::Document doc = report.render(NumberedTable(report.columns, rows));
    ASSERT_EQ(doc.PageCount(), pages);
    const PageDrawing last = ReadPage(doc, pages);
    ASSERT_FALSE(DataRows(last).numbers.empty());
    EXPECT_EQ(DataRows(last).numbers.back(), rows);
    // The last page counts itself the last.
    doc.SetCompression(false);
    base::Result<std::string> pdf = doc.Finish();
    ASSERT_TRUE(pdf.ok());
    EXPECT_NE(pdf.value().find("Page " + std::to_string(pages) + "/" + std::to_string(pages)),
              std::string::npos);
  }
}

TEST_P(ListReportTest, EveryPageShowsItsNumberOfTheTotalAtTheFoot) {
  const ListReport& report = GetParam();
  pdf::Document doc = report.render(NumberedTable(report.columns, report.first_page_rows + 1));
  ASSERT_EQ(doc.PageCount(), 2);
  // The closed page carries its footer; the last one gets it when the document is finished.
  const auto footer = ReadPage(doc, 1).Find(FooterText(1));
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_NEAR(footer[0].baseline, 582.68, kEps);
  if (!testing_support::HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  TempDir dir;
  const std::string path = dir.File("report.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  const std::string text = testing_support::ExtractText(path);
  EXPECT_NE(text.find("Page 1/2"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 2/2"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(BothListReports, ListReportTest,
                         testing::Values(kCalibrationSummary, kFitTestLog),
                         [](const testing::TestParamInfo<ListReport>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace reporting
