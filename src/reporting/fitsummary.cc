#include "reporting/fitsummary.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reporting/list_table.h"
#include "reporting/page_frame.h"

namespace reporting {
namespace {

// Column 8 starts at 720 and has the least room before the right margin.
const std::vector<double> kFitLogCols = {40, 100, 160, 260, 360, 460, 500, 560, 720};

constexpr double kTableGap = 10;      // Between the rule line and the first header row.
constexpr double kHeaderPitch = 20;

const char* const kFitLogTitle = "Fit Test Log";

Row headerTexts(const TextTable& data) {
  Row texts(kFitLogColumns);
  if (data.empty()) return texts;
  for (size_t c = 0; c < kFitLogColumns; ++c) texts[c] = list_table::field(data[0], c);
  return texts;
}

// Draws the table starting 10 below `colTop` in the current font, with row 0 repeated as the header
// row of every page; no boxes.
void drawFitSummaryTable(pdf::Document& doc, const std::vector<double>& cols, double colTop,
                         const TextTable& data) {
  list_table::Layout layout;
  layout.columns = cols;
  layout.header = headerTexts(data);
  layout.header_pitch = kHeaderPitch;
  list_table::DrawPagedTable(doc, layout, colTop + kTableGap, data);
}

}  // namespace

base::Result<FitSummaryData> ReadFitSummaryData(std::string text) {
  base::Result<TextTable> table = list_table::ReadListTable(std::move(text), kFitLogColumns);
  if (!table.ok()) return table.status();
  return FitSummaryData{std::move(table).value()};
}

// The fit log always shows the settings logo.
pdf::Document GenerateFitSummaryReport(const FitSummaryData& frData, Settings settings,
                                       const ReportContext& context) {
  pdf::Document doc = NewReportDocument(pdf::Orientation::kLandscape, true, context.read_picture);
  const double pWidth = doc.PageSize().width;

  Letterhead head;
  head.title = kFitLogTitle;
  head.date_text = GeneratedDateText(context.now, context.zone);
  head.rule_right = pWidth - defaultMargin;
  head.logo_path = settings.logo;
  head.logo_x = pWidth - list_table::kLogoFromRight;
  head.page_count_in_settings = true;
  DrawLetterhead(doc, settings, head);

  // The table starts where the letterhead left y (the rule line) and keeps its 11-point font.
  drawFitSummaryTable(doc, kFitLogCols, doc.Y(), frData.data);
  return doc;
}

}  // namespace reporting
