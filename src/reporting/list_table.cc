#include "reporting/list_table.h"

#include <utility>

#include "reporting/list_cell.h"
#include "reporting/page_frame.h"
#include "reporting/tag_scope.h"

namespace reporting::list_table {
namespace {

// How a row is tagged: the header row, one row of the table each; a header row repeated on a later
// page is page furniture.
enum class RowRole { kHeader, kData, kRepeatedHeader };

pdf::tagging::ElementInfo columnHeader() {
  pdf::tagging::ElementInfo info;
  info.scope = pdf::tagging::Scope::kColumn;
  return info;
}

// Each cell runs to the next column's left edge, the last to the right margin.
// `row` is a Row (the header texts) or a RowView (a data row).
template <typename AnyRow>
void drawRow(pdf::Document& doc, const std::vector<double>& columns, double top, double height,
             const AnyRow& row, RowRole role) {
  const bool tagged = role != RowRole::kRepeatedHeader;
  const ElementScope tableRow(doc, "TR", {}, tagged);
  for (size_t c = 0; c < columns.size(); ++c) {
    const bool last = c + 1 == columns.size();
    const double right = last ? doc.PageSize().width - kDefaultMargin : columns[c + 1];
    const std::string_view text = c < row.size() ? std::string_view(row[c]) : std::string_view();
    ListCellElement cell;
    if (tagged) {
      cell.type = role == RowRole::kHeader ? "TH" : "TD";
      if (role == RowRole::kHeader) cell.info = columnHeader();
    }
    DrawListCell(doc, columns[c], right, top, height, text, last, std::move(cell));
  }
}

}  // namespace

base::Result<TextTable> ReadListTable(std::string text, size_t columns) {
  // A short row is refused while the fields are counted, before any row is kept.
  FieldLimits limits;
  limits.at_least = columns;
  return TextTable::Parse(std::move(text), limits);
}

std::string_view field(const RowView& row, size_t c) {
  return c < row.size() ? row[c] : std::string_view();
}

void DrawPagedTable(pdf::Document& doc, const Layout& layout, double colTop,
                    const TextTable& data) {
  const double fontHeight = doc.FontSize();
  const double usableheight = doc.PageSize().height - kBottomReserve;
  double orig = colTop + layout.header_pitch;
  double ctr = 0;
  bool paged = true;

  // One table across all pages; the header row of a later page repeats the first one's.
  const ElementScope table(doc, "Table");
  for (size_t r = 1; r < data.size(); ++r) {
    if (paged) {
      if (r == 1) {
        drawRow(doc, layout.columns, colTop, fontHeight, layout.header, RowRole::kHeader);
      } else {
        const ArtifactScope repeated(doc);
        drawRow(doc, layout.columns, colTop, fontHeight, layout.header, RowRole::kRepeatedHeader);
      }
      colTop += layout.header_pitch;
    }
    // The reader has looked at every byte of the table: an all-ASCII table's cells are not
    // looked at again to choose their font.
    drawRow(doc, layout.columns, colTop, fontHeight, data[r], RowRole::kData);
    colTop += kRowPitch;
    ctr += 1;
    paged = false;

    // A full page opens the next one only when rows are left for it: the last row filling its
    // page leaves no empty page (nor, in the calibration summary, a flat box) behind it.
    if (colTop > usableheight && r + 1 < data.size()) {
      if (layout.page_done) layout.page_done(doc, orig, ctr);
      doc.AddPage();
      paged = true;
      colTop = kNextPageHeaderTop;
      orig = kNextPageHeaderTop + layout.header_pitch;
      ctr = 0;
    }
  }
  if (layout.page_done) layout.page_done(doc, orig, ctr);
}

}  // namespace reporting::list_table
