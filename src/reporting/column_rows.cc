#include "reporting/column_rows.h"

#include <algorithm>
#include <utility>

#include "reporting/tag_scope.h"
#include "reporting/text_wrap.h"

namespace reporting {
namespace {

std::string FieldOf(const Row& row, size_t i) { return i < row.size() ? row[i] : std::string(); }

// The right edge of cell `i`: the next column that holds text, or the table's right edge.
double CellRight(std::span<const double> columns, double right, const Row& row, size_t i) {
  for (size_t next = i + 1; next < columns.size(); ++next) {
    if (!FieldOf(row, next).empty()) return columns[next];
  }
  return right;
}

// True when a cell from `first` up to the next that starts a table row holds text.
bool RowHoldsText(const WrappedRow& row, std::span<const CellTag> tags, size_t first) {
  for (size_t i = first; i < row.texts.size() && i < tags.size(); ++i) {
    if (i > first && tags[i].starts_row) break;
    if (!row.texts[i].empty()) return true;
  }
  return false;
}

}  // namespace

WrappedRow WrapRow(const pdf::Document& doc, std::span<const double> columns, double right,
                   std::span<const bool> wraps, const Row& row) {
  WrappedRow wrapped;
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string text = FieldOf(row, i);
    if (i < wraps.size() && wraps[i]) {
      // The writer pads a cell on both sides; the text must fit between the paddings.
      const double room = CellRight(columns, right, row, i) - columns[i] - 2 * pdf::Document::kCellMargin;
      wrapped.cells.push_back(WrapText(doc, text, room));
    } else {
      wrapped.cells.push_back({text});
    }
    wrapped.texts.push_back(text);
    wrapped.lines = std::max(wrapped.lines, wrapped.cells.back().size());
  }
  return wrapped;
}

double RowHeight(const WrappedRow& row, double pitch, double line_height) {
  return pitch + static_cast<double>(row.lines - 1) * line_height;
}

void DrawWrappedRow(pdf::Document& doc, std::span<const double> columns, double top,
                    double line_height, const WrappedRow& row, std::span<const CellTag> tags) {
  bool in_row = false;
  for (size_t i = 0; i < columns.size() && i < row.cells.size(); ++i) {
    const CellTag tag = i < tags.size() ? tags[i] : CellTag{};
    if (tag.starts_row) {
      if (in_row) doc.EndElement();
      in_row = RowHoldsText(row, tags, i);
      if (in_row) doc.BeginElement("TR");
    }
    pdf::tagging::ElementInfo info;
    if (in_row) info = tag.report_words ? ReportWords(doc) : ValueText(doc, row.texts[i]);
    info.scope = tag.scope;
    // A cell cut into lines reads as its whole text.
    if (row.cells[i].size() > 1) info.actual_text = row.texts[i];
    const ElementScope cell(doc, tag.type, std::move(info), in_row);
    double y = top;
    for (const std::string& line : row.cells[i]) {
      doc.MoveTo(columns[i], y);
      doc.Write(line_height, line);
      y += line_height;
    }
  }
  if (in_row) doc.EndElement();
  if (row.lines > 1) doc.MoveTo(doc.X(), top + static_cast<double>(row.lines - 1) * line_height);
}

}  // namespace reporting
