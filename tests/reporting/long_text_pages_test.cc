// Every report, drawn from the long texts people really type, read back page by page: no two texts
// overprint, no text crosses the edge of a frame it touches (the card, the overall row, the header
// bar, the calibration box), every text stays between the page's margins, and every table cell stays
// within its column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "list_report_fixture.h"
#include "reporting/calibration_summary.h"
#include "reporting/fit_report.h"
#include "reporting/fit_test_log.h"
#include "support/picture_files.h"
#include "support/page_reader.h"
#include "support/text_boxes.h"

namespace reporting {
namespace {

using list_report_testing::ContextHolder;
using list_report_testing::ShortSettings;
using testing_support::Box;
using testing_support::Inside;
using testing_support::Overlap;
using testing_support::PageDrawing;
using testing_support::ReadPage;
using testing_support::Rectangle;
using testing_support::TextRun;
using testing_support::VisibleBoxOf;

// Limits text at the left, right and top of the page, and gives the right edge of a list report's
// last column.
constexpr double kMargin = 40;
// The gap between a column's left edge and its text, needed to tell which column a run belongs to.
constexpr double kCellMargin = 2.835;

// A Box holds left, right, top and bottom, while a Rectangle holds a corner with its width and
// height.
Box BoxOfRect(const Rectangle& r) { return {r.x, r.x + r.w, r.y, r.y + r.h}; }

// The columns of a list report's table, and the y below which the table starts.
struct Columns {
  // Must be in ascending order: the right edge of a column is taken from the next entry.
  std::vector<double> lefts;
  double table_top = 0;  // Below the letterhead's rule line.
};

// Checks all pages of a document for overprinting, margins and frame edges. The column check runs
// only when `columns` has left edges, so the fit report, which passes none, skips it.
void ExpectReadable(const pdf::Document& doc, const Columns& columns = {}) {
  ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();
  const pdf::Size size = doc.PageSize();
  // The bottom limit is the edge of the sheet, not the margin, so text in the lowest 40 units,
  // such as a page number, is accepted.
  const Box page{kMargin, size.width - kMargin, kMargin, size.height};
  for (int p = 1; p <= doc.PageCount(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const PageDrawing drawing = ReadPage(doc, p);
    // Comparing with an empty list, rather than testing for emptiness, prints the entries found
    // when the check fails.
    EXPECT_EQ(testing_support::Overprints(drawing), std::vector<std::string>{});
    for (const TextRun& run : drawing.texts) {
      const Box box = VisibleBoxOf(run);
      EXPECT_TRUE(Inside(box, page)) << run.text << " leaves the page's margins";
      for (const Rectangle& rect : drawing.rectangles) {
        // A text clear of the frame is fine, and so is one wholly within it. Only a text that is
        // partly in and partly out fails.
        if (Overlap(box, BoxOfRect(rect))) {
          EXPECT_TRUE(Inside(box, BoxOfRect(rect))) << run.text << " crosses a frame's edge";
        }
      }
      // Text above the table is letterhead, which may start at the same x as a column without
      // being bound by its width.
      if (columns.lefts.empty() || run.baseline < columns.table_top) continue;
      for (size_t c = 0; c < columns.lefts.size(); ++c) {
        // A run belongs to the column whose left edge plus cell margin is its x: 102.835 means the
        // column at 100. The tolerance only absorbs floating-point error, and a run that matches
        // no column is not checked for width.
        if (std::abs(run.x - columns.lefts[c] - kCellMargin) > 1e-6) continue;
        const double right =
            c + 1 < columns.lefts.size() ? columns.lefts[c + 1] : size.width - kMargin;
        EXPECT_LE(box.right, right + 0.01) << run.text << " runs over column " << c + 1;
      }
    }
  }
}

// --- The fit report ----------------------------------------------------------------------------

FitReportData FitData(size_t steps, const std::string& step_name) {
  // Builds a record with long values and `steps` exercise rows that share one name; zero steps
  // leave the exercise table empty.
  FitReportData data;
  data.header = {"Papadopoulos-Whitaker", "Alexandra", "Senior Laboratory Technician",
                 "Northwind Chemical Company of the Pacific Northwest, Occupational Health Division",
                 "PFT-20417", "2024-01-15", "2024-06-03", "1717430400"};
  data.mask = {"OSHA Fast CNP REDON (modified for beards)", "15.0 mmH2O",
               "3M 7502 Half Facepiece Elastomeric with Cool Flow Valve", "Medium", "Elastomeric"};
  // The last two literals join into one string, so the notes are entry 6, the one the test
  // replaces with longer text.
  data.bottom = {"Whitaker-Fennimore", "Samuel", "100", "318 (exercise 3, lowest of three)",
                 "0.31% (mean of all exercises)", "Fail - retest required after shaving",
                 "Annual fit test; clean shaven; subject reports discomfort at the bridge of the nose "
                 "after ten minutes of wear"};
  for (size_t i = 1; i <= steps; ++i) {
    // The remainder keeps the percentage at two decimals however many steps there are: step 12
    // gives "0.22%" and "112".
    data.steps.push_back({std::to_string(i), step_name, "0.2" + std::to_string(i % 10) + "%",
                         std::to_string(100 + i)});
  }
  data.ppe = {"Safety Glasses", "Ear Plugs", "Hard Hat", "Hearing Protection", "Steel Toe Boots",
              "Chemical Splash Goggles"};
  return data;
}

TEST(LongTextPages, FitReport) {
  // The zone is set before the contexts below ask for the process time zone, so time 0 is the same
  // local time on any machine.
  setenv("TZ", "UTC", 1);
  tzset();
  Settings settings = ShortSettings();
  settings.line1 = "Northwind Chemical Co.";
  // Notes as long as a page of the information table holds, and then some.
  std::string page_of_notes;
  while (page_of_notes.size() < 1500) page_of_notes += "subject reports discomfort at the bridge; ";
  // Four step counts, two names and two lengths of notes make 16 documents, from an empty exercise
  // table to 40 rows of long names.
  for (size_t steps : {0, 8, 25, 40}) {
    for (const char* name : {"Head Side to Side",
                             "Bending over to touch the toes, then standing up again slowly"}) {
      for (bool long_notes : {false, true}) {
        SCOPED_TRACE(std::to_string(steps) + " x " + name + (long_notes ? ", long notes" : ""));
        const ReportContext context{0, base::ProcessTimeZone(),
                                    testing_support::ReadPicturesFromDisk()};
        const SignaturePoints signature = {{0, 0, true}, {400, 300, true}, {800, 100, true}};
        FitReportData data = FitData(steps, name);
        // The phrase is 42 characters long and is repeated until it reaches 1500, so these notes
        // are 36 copies, or 1512 characters.
        if (long_notes) data.bottom[6] = page_of_notes;
        pdf::Document doc = GenerateFitReport(data, signature, signature, settings, context);
        doc.SetCompression(false);
        ExpectReadable(doc);
      }
    }
  }
}

// --- The list reports --------------------------------------------------------------------------

// `rows` rows of the data a site really keeps, with texts too wide for their columns.
Table LogTable(size_t rows) {
  // The nine headers match the nine left edges that the test passes to ExpectReadable; a new
  // column has to be added in both places.
  Table table = {{"Date", "Time", "Subject", "Respirator", "Protocol", "Size", "Fit Factor",
                  "Operator", "Result"}};
  for (size_t i = 0; i < rows; ++i) {
    // The narrowest column, from 460 to 500, gets "Medium-Large".
    table.push_back({"2024-04-02", "08:30", "Papadopoulos-Whitaker, Alexandra",
                     "3M 7502 Half Facepiece Elastomeric", "OSHA Fast CNP REDON modified",
                     "Medium-Large", "2073 (retest)", "Whitaker-Fennimore, Samuel",
                     "Pass - retest scheduled for the next quarter"});
  }
  return table;
}

Table CalTable(size_t rows) {
  // Twelve fields per row, matching the twelve edges in the test below. The long decimal falls in
  // the column from 220 to 280.
  Table table = {{"Orifice Serial Number", "Calibration Date", "Technician", "0.5", "1.0", "1.5",
                  "2.0", "2.5", "3.0", "3.5", "4.0", "Supply Pressure"}};
  for (size_t i = 0; i < rows; ++i) {
    table.push_back({"LO-2024-000123-A", "2024-04-02 08:30", "Whitaker-Fennimore", "0.012345678",
                     "0.0245", "0.0367", "0.0489", "0.0611", "0.0733", "0.0855", "0.0977",
                     "14.696 (sea level)"});
  }
  return table;
}

TEST(LongTextPages, FitTestLog) {
  // A single row, a first page filled exactly, and 14 rows carried over to a second page.
  for (size_t rows : {1, 26, 40}) {
    SCOPED_TRACE(rows);
    ContextHolder holder;
    pdf::Document doc =
        GenerateFitTestLog(FitTestLogData{LogTable(rows)}, ShortSettings(), holder.context);
    doc.SetCompression(false);
    ExpectReadable(doc, {{40, 100, 160, 260, 360, 460, 500, 560, 720}, 110});
  }
}

TEST(LongTextPages, CalibrationSummary) {
  // Page one of this report holds 25 rows, one fewer than the log, so 40 rows leave 15 for page
  // two.
  for (size_t rows : {1, 25, 40}) {
    SCOPED_TRACE(rows);
    ContextHolder holder;
    pdf::Document doc = GenerateCalibrationSummary(CalibrationSummaryData{CalTable(rows)},
                                                   ShortSettings(), holder.context);
    doc.SetCompression(false);
    // Columns are 60 apart, except that the last runs from 700 to the right margin. The table
    // starts below y 110, as in the log.
    ExpectReadable(doc, {{40, 100, 160, 220, 280, 340, 400, 460, 520, 580, 640, 700}, 110});
  }
}

}  // namespace
}  // namespace reporting
