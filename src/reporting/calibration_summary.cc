#include "reporting/calibration_summary.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reporting/list_table.h"
#include "reporting/page_frame.h"
#include "reporting/tag_scope.h"

namespace reporting {
namespace {

// Column c starts at 40 + 60 c; the box spans columns 3 to 10 (x 220 to 700).
const std::vector<double> kColumnLefts = {40,  100, 160, 220, 280, 340,
                                          400, 460, 520, 580, 640, 700};

constexpr double kBoxLeft = 220;
constexpr double kBoxWidth = 480;
constexpr double kBoxLead = 2.5;  // The box starts this far above the first data row.

constexpr double kHeadingGap = 6;
constexpr double kSubscriptHeight = 10;
constexpr double kSubscriptSize = 10;
constexpr double kSubscriptOffset = -4;

const char* const kCalibrationTitle = "Leak Orifice Calibration Data Report";

// The unit shown after each header field; data cells carry none.
const char* HeaderSuffix(size_t column) {
  if (column >= 3 && column <= 10) return " CC\\MIN";
  if (column == 11) return " (PSI)";
  return "";
}

Row HeaderTexts(const TextTable& table) {
  Row texts(kCalibrationColumns);
  if (table.empty()) return texts;
  for (size_t c = 0; c < kCalibrationColumns; ++c) {
    texts[c] = std::string(list_table::Field(table[0], c)) + HeaderSuffix(c);
  }
  return texts;
}

// One outline box around columns 3 to 10 of the `count` data rows starting at `top`.
void DrawBox(pdf::Document& doc, double top, double count) {
  const ArtifactScope box(doc);
  doc.Rect(kBoxLeft, top - kBoxLead, kBoxWidth, count * list_table::kRowPitch + kBoxLead,
           pdf::RectStyle::kOutline);
}

// Draws the table from `table_top` down, with row 0 (and its units) repeated as the header row of
// every page and a box around each page's data rows.
void DrawCalibrationTable(pdf::Document& doc, const std::vector<double>& columns, double table_top,
                          const TextTable& table) {
  list_table::Layout layout;
  layout.columns = columns;
  layout.header = HeaderTexts(table);
  layout.page_done = DrawBox;
  list_table::DrawPagedTable(doc, layout, table_top, table);
}

// The heading "Pressure of Orifice at Flow Rate (inH2O)" with the 2 as a subscript, centred as one
// line: the pieces after the first continue from where the previous one ended.
void DrawHeading(pdf::Document& doc) {
  doc.LineBreak(kHeadingGap);
  doc.SetFontSize(kHeadingSize);
  {
    const ElementScope heading(doc, "H2", ReportWords(doc));
    doc.WriteCentred(0, kHeadingSize, "Pressure of Orifice at Flow Rate (inH");
    doc.WriteSubscript(kSubscriptHeight, "2", kSubscriptSize, kSubscriptOffset);
    doc.WriteCentred(0, kHeadingSize, "O)");
  }
  doc.SetFontSize(kSmallTextSize);
  MoveDown(doc, 2);
}

}  // namespace

base::Result<CalibrationSummaryData> ReadCalibrationSummaryData(std::string text) {
  base::Result<TextTable> table = list_table::ReadListTable(std::move(text), kCalibrationColumns);
  if (!table.ok()) return table.status();
  return CalibrationSummaryData{std::move(table).value()};
}

pdf::Document GenerateCalibrationSummary(const CalibrationSummaryData& summary, Settings settings,
                                         const ReportContext& context) {
  pdf::Document doc = NewReportDocument(pdf::Orientation::kLandscape, true, context.read_picture,
                                        ReportDocumentOptions(settings, kCalibrationTitle, context.signer));
  const pdf::Point rule_start = list_table::DrawListLetterhead(doc, kCalibrationTitle, settings, context);

  doc.MoveTo(rule_start.x, rule_start.y);
  DrawHeading(doc);
  DrawCalibrationTable(doc, kColumnLefts, doc.Y(), summary.table);
  return doc;
}

}  // namespace reporting
