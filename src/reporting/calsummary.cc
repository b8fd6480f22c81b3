#include "reporting/calsummary.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "reporting/page_frame.h"

namespace reporting {
namespace {

using Columns = std::array<double, kCalColumns>;

// Column c starts at 40 + 60 c; the box spans columns 3 to 10 (x 220 to 700).
constexpr Columns kCalCols = {40, 100, 160, 220, 280, 340, 400, 460, 520, 580, 640, 700};

constexpr double kRowPitch = 15;
constexpr double kBottomReserve = 80;  // Rows stop this far above the page's bottom edge.
constexpr double kNextPageHeaderTop = 40;
constexpr double kNextPageFirstRow = 55;

constexpr double kBoxLeft = 220;
constexpr double kBoxWidth = 480;
constexpr double kBoxLead = 2.5;  // The box starts this far above the first data row.

constexpr double kHeadingGap = 6;
constexpr double kSubscriptHeight = 10;
constexpr double kSubscriptSize = 10;
constexpr double kSubscriptOffset = -4;

constexpr double kLogoFromRight = 132;

const char* const kCalTitle = "Leak Orifice Calibration Data Report";

// The reader refuses short rows; a record built elsewhere still never reads past a row's end.
std::string_view field(const Row& row, size_t c) {
  return c < row.size() ? std::string_view(row[c]) : std::string_view();
}

// The unit shown after each header field; data cells carry none.
const char* headerSuffix(size_t column) {
  if (column >= 3 && column <= 10) return " CC\\MIN";
  if (column == 11) return " (PSI)";
  return "";
}

std::array<std::string, kCalColumns> headerTexts(const Row& titles) {
  std::array<std::string, kCalColumns> texts;
  for (size_t c = 0; c < kCalColumns; ++c) texts[c] = std::string(field(titles, c)) + headerSuffix(c);
  return texts;
}

// One outline box around columns 3 to 10 of the `count` data rows starting at `top`.
void createBox(pdf::Document& doc, double top, double count) {
  doc.Rect(kBoxLeft, top - kBoxLead, kBoxWidth, count * kRowPitch + kBoxLead,
           pdf::RectStyle::kOutline);
}

// Draws the table from `colTop` down, with row 0 repeated as the header row of every page and a box
// around each page's data rows. Fields past the twelfth are not printed; a long field runs on over
// its right neighbours.
void drawCalTable(pdf::Document& doc, const Columns& cols, double colTop, const Table& data) {
  const double fontHeight = doc.FontSize();
  const double usableheight = doc.PageSize().height - kBottomReserve;
  double orig = colTop + kRowPitch;
  double ctr = 0;
  bool paged = true;

  std::array<std::string, kCalColumns> header;
  if (data.size() > 1) header = headerTexts(data[0]);

  for (size_t r = 1; r < data.size(); ++r) {
    if (paged) {
      for (size_t c = 0; c < kCalColumns; ++c) {
        doc.MoveTo(cols[c], colTop);
        doc.Write(fontHeight, header[c]);
      }
      colTop += kRowPitch;
    }
    for (size_t c = 0; c < kCalColumns; ++c) {
      doc.MoveTo(cols[c], colTop);
      doc.Write(fontHeight, field(data[r], c));
    }
    colTop += kRowPitch;
    ctr += 1;
    paged = false;

    // A row ending exactly on a page still opens the next one; readers of these documents see a
    // trailing page holding only its footer and a flat box.
    if (colTop > usableheight) {
      createBox(doc, orig, ctr);
      doc.AddPage();
      paged = true;
      colTop = kNextPageHeaderTop;
      orig = kNextPageFirstRow;
      ctr = 0;
    }
  }
  createBox(doc, orig, ctr);
}

// The heading "Pressure of Orifice at Flow Rate (inH2O)" with the 2 as a subscript, centred as one
// line: the pieces after the first continue from where the previous one ended.
void drawHeading(pdf::Document& doc) {
  doc.LineBreak(kHeadingGap);
  doc.SetFontSize(fS2);
  doc.WriteCentred(0, fS2, "Pressure of Orifice at Flow Rate (inH");
  doc.WriteSubscript(kSubscriptHeight, "2", kSubscriptSize, kSubscriptOffset);
  doc.WriteCentred(0, fS2, "O)");
  doc.SetFontSize(fS4);
  moveDown(doc, 2);
}

}  // namespace

base::Result<CalSummaryData> ReadCalSummaryData(const std::string& file) {
  base::Result<Table> table = ReadCSVFile(file);
  if (!table.ok()) return table.status();
  for (size_t i = 0; i < table.value().size(); ++i) {
    base::Status shape = RequireFields(table.value()[i], i + 1, kCalColumns);
    if (!shape.ok()) return shape;
  }
  return CalSummaryData{std::move(table).value()};
}

pdf::Document GenerateCalibrationReport(const CalSummaryData& frData, bool ispc, Settings settings,
                                        const ReportContext& context) {
  pdf::Document doc = NewReportDocument(pdf::Orientation::kLandscape, true);
  const double pWidth = doc.PageSize().width;

  Letterhead head;
  head.title = kCalTitle;
  head.date_text = GeneratedDateText(context.now);
  head.rule_right = pWidth - defaultMargin;
  // The instrument always uses its own logo; either file is read as a PNG whatever its name says.
  head.logo_path = ispc ? settings.logo : context.fixed_root + "/reporting/Logo.png";
  head.logo_type = "png";
  head.logo_x = pWidth - kLogoFromRight;
  const pdf::Point saved = DrawLetterhead(doc, settings, head);

  doc.MoveTo(saved.x, saved.y);
  drawHeading(doc);
  drawCalTable(doc, kCalCols, doc.Y(), frData.Data);
  return doc;
}

}  // namespace reporting
