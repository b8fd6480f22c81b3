#include "reporting/list_table.h"

#include <utility>

#include "reporting/list_cell.h"
#include "reporting/page_frame.h"

namespace reporting::list_table {
namespace {

// Each cell runs to the next column's left edge, the last to the right margin.
void drawRow(pdf::Document& doc, const std::vector<double>& columns, double top, double height,
             const Row& row) {
  for (size_t c = 0; c < columns.size(); ++c) {
    const bool last = c + 1 == columns.size();
    const double right = last ? doc.PageSize().width - defaultMargin : columns[c + 1];
    DrawListCell(doc, columns[c], right, top, height, field(row, c), last);
  }
}

}  // namespace

base::Result<Table> ReadListTable(std::string_view text, size_t columns) {
  NumberedTable table = ReadNumberedTable(text);
  for (size_t i = 0; i < table.rows.size(); ++i) {
    base::Status shape = RequireFields(table.rows[i], table.lines[i], columns);
    if (!shape.ok()) return shape;
  }
  return std::move(table.rows);
}

std::string_view field(const Row& row, size_t c) {
  return c < row.size() ? std::string_view(row[c]) : std::string_view();
}

void DrawPagedTable(pdf::Document& doc, const Layout& layout, double colTop, const Table& data) {
  const double fontHeight = doc.FontSize();
  const double usableheight = doc.PageSize().height - kBottomReserve;
  double orig = colTop + layout.header_pitch;
  double ctr = 0;
  bool paged = true;

  for (size_t r = 1; r < data.size(); ++r) {
    if (paged) {
      drawRow(doc, layout.columns, colTop, fontHeight, layout.header);
      colTop += layout.header_pitch;
    }
    drawRow(doc, layout.columns, colTop, fontHeight, data[r]);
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
