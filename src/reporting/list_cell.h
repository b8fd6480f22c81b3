// One cell of a list report's table (calibration summary, fit test log). A value wider than its
// column is cut at the column's right edge instead of running over its neighbours or wrapping onto
// the next row: the glyphs that end within the column are drawn, and the whole value is what
// copying and searching give.
#pragma once

#include <string_view>

#include "pdfwriter/layout/document.h"
#include "pdfwriter/types.h"

namespace reporting {

// The band a row's clip spans, from this far above the row's top; it holds the tallest glyphs of
// the tables' fonts and stays clear of the rows above and below.
inline constexpr double kCellClipAbove = 2.5;
inline constexpr double kCellClipHeight = 15;

// Writes `text` with line height `h` in the cell from x `left` to x `right` whose top is `top`,
// in the current font. A text that fits is written exactly as a plain write at (left, top);
// `last` marks the table's last column, whose right edge is the right margin. `text` holds no line
// break, as no table field does (the reader cuts rows at line feeds and drops carriage returns).
// In a tagged document the cell is a structure element of type `element.type` ("TH", "TD"; none
// when empty, as in an untagged document), a header cell with its `scope`; a cut cell's element
// carries the whole value for readers of the structure. Plain values: a long table passes one for
// each of its million cells.
struct ListCellElement {
  std::string_view type;
  pdf::tagging::Scope scope = pdf::tagging::Scope::kNone;
  bool report_words = false;  // A column title of the report's own, not a value.
};
void DrawListCell(pdf::Document& doc, double left, double right, double top, double h,
                  std::string_view text, bool last, ListCellElement element);

}  // namespace reporting
