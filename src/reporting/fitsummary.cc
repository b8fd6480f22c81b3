#include "reporting/fitsummary.h"

#include <array>
#include <string_view>
#include <utility>

#include "reporting/page_frame.h"

namespace reporting {
namespace {

using Columns = std::array<double, kFitLogColumns>;

// Column 8 starts at 720 and has the least room before the right margin.
constexpr Columns kFitLogCols = {40, 100, 160, 260, 360, 460, 500, 560, 720};

constexpr double kTableGap = 10;      // Between the rule line and the first header row.
constexpr double kHeaderPitch = 20;
constexpr double kRowPitch = 15;
constexpr double kBottomReserve = 80;  // Rows stop this far above the page's bottom edge.
constexpr double kNextPageHeaderTop = 40;
constexpr double kLogoFromRight = 132;

const char* const kFitLogTitle = "Fit Test Log";

// The reader refuses short rows; a record built elsewhere still never reads past a row's end.
std::string_view field(const Row& row, size_t c) {
  return c < row.size() ? std::string_view(row[c]) : std::string_view();
}

void drawRow(pdf::Document& doc, const Columns& cols, double top, double height, const Row& row) {
  for (size_t c = 0; c < kFitLogColumns; ++c) {
    doc.MoveTo(cols[c], top);
    doc.Write(height, field(row, c));
  }
}

// Draws the table starting 10 below `colTop` in the current font, with row 0 repeated as the header
// row of every page. Fields past the ninth are not printed; a long field runs on over its right
// neighbours.
void drawFitSummaryTable(pdf::Document& doc, const Columns& cols, double colTop, const Table& data) {
  colTop += kTableGap;
  const double fontHeight = doc.FontSize();
  const double usableheight = doc.PageSize().height - kBottomReserve;
  bool paged = true;

  for (size_t r = 1; r < data.size(); ++r) {
    if (paged) {
      drawRow(doc, cols, colTop, fontHeight, data[0]);
      colTop += kHeaderPitch;
    }
    drawRow(doc, cols, colTop, fontHeight, data[r]);
    colTop += kRowPitch;

    // A row ending exactly on a page still opens the next one, which then holds only its footer.
    if (colTop > usableheight) {
      doc.AddPage();
      paged = true;
      colTop = kNextPageHeaderTop;
    } else {
      paged = false;
    }
  }
}

}  // namespace

base::Result<FitSummaryData> ReadFitSummaryData(const std::string& file) {
  base::Result<Table> table = ReadCSVFile(file);
  if (!table.ok()) return table.status();
  for (size_t i = 0; i < table.value().size(); ++i) {
    base::Status shape = RequireFields(table.value()[i], i + 1, kFitLogColumns);
    if (!shape.ok()) return shape;
  }
  return FitSummaryData{std::move(table).value()};
}

// The mode flag is taken like the other renderers take it; the fit log always shows the settings
// logo, its type told by the file name.
pdf::Document GenerateFitSummaryReport(const FitSummaryData& frData, bool /*ispc*/,
                                       Settings settings, const ReportContext& context) {
  pdf::Document doc = NewReportDocument(pdf::Orientation::kLandscape, true);
  const double pWidth = doc.PageSize().width;

  Letterhead head;
  head.title = kFitLogTitle;
  head.date_text = GeneratedDateText(context.now);
  head.rule_right = pWidth - defaultMargin;
  head.logo_path = settings.logo;
  head.logo_x = pWidth - kLogoFromRight;
  DrawLetterhead(doc, settings, head);

  // The table starts where the letterhead left y (the rule line) and keeps its 11-point font.
  drawFitSummaryTable(doc, kFitLogCols, doc.Y(), frData.data);
  return doc;
}

}  // namespace reporting
