#include "reporting/fit_test_log.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reporting/list_table.h"
#include "reporting/page_frame.h"

namespace reporting {
namespace {

// Column 8 starts at 720 and has the least room before the right margin.
const std::vector<double> kColumnLefts = {40, 100, 160, 260, 360, 460, 500, 560, 720};

constexpr double kTableGap = 10;      // Between the rule line and the first header row.
constexpr double kHeaderPitch = 20;

const char* const kFitTestLogTitle = "Fit Test Log";

Row HeaderTexts(const TextTable& table) {
  Row texts(kFitTestLogColumns);
  if (table.empty()) return texts;
  for (size_t c = 0; c < kFitTestLogColumns; ++c) texts[c] = list_table::Field(table[0], c);
  return texts;
}

// Draws the table starting 10 below `table_top` in the current font, with row 0 repeated as the
// header row of every page; no boxes.
void DrawFitTestLogTable(pdf::Document& doc, const std::vector<double>& columns, double table_top,
                         const TextTable& table) {
  list_table::Layout layout;
  layout.columns = columns;
  layout.header = HeaderTexts(table);
  layout.header_pitch = kHeaderPitch;
  list_table::DrawPagedTable(doc, layout, table_top + kTableGap, table);
}

}  // namespace

base::Result<FitTestLogData> ReadFitTestLogData(std::string text) {
  base::Result<TextTable> table = list_table::ReadListTable(std::move(text), kFitTestLogColumns);
  if (!table.ok()) return table.status();
  return FitTestLogData{std::move(table).value()};
}

// The fit log always shows the settings logo.
pdf::Document GenerateFitTestLog(const FitTestLogData& log, Settings settings,
                                 const ReportContext& context) {
  pdf::Document doc = NewReportDocument(pdf::Orientation::kLandscape, true, context.read_picture,
                                        ReportDocumentOptions(settings, kFitTestLogTitle, context.signer));
  list_table::DrawListLetterhead(doc, kFitTestLogTitle, settings, context);

  // The table starts where the letterhead left y (the rule line) and keeps its 11-point font.
  DrawFitTestLogTable(doc, kColumnLefts, doc.Y(), log.table);
  return doc;
}

}  // namespace reporting
