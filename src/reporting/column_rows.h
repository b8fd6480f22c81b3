// Rows of text cells at fixed column edges whose values wrap within their own column: a cell runs
// from its column's left edge to the left edge of the next column that holds text (to the right
// edge of the table for the last), and a row grows by a line for each extra line of its tallest cell.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "pdfwriter/layout/document.h"
#include "reporting/table.h"

namespace reporting {

// One row broken into the lines of each of its cells.
struct WrappedRow {
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> texts;  // Each cell's text whole.
  size_t lines = 1;  // Lines of the tallest cell.
};

// How a cell is tagged in a tagged document: its type ("TH" or "TD") and scope. A cell that
// `starts_row` begins a table row holding it and the cells after it up to the next such cell; a
// table row whose cells are all empty is left out.
struct CellTag {
  const char* type = "TD";
  pdf::tagging::Scope scope = pdf::tagging::Scope::kNone;
  bool starts_row = false;
  bool report_words = false;  // A label of the report's own, not a value.
};

// Breaks `row` into lines in the current font of `doc`. `columns` are the columns' left edges,
// `right` the right edge of the last; a column whose `wraps` entry is false keeps its text on one
// line. Cells past the row's end are empty.
WrappedRow WrapRow(const pdf::Document& doc, std::span<const double> columns, double right,
                   std::span<const bool> wraps, const Row& row);

// The room a row takes: `pitch` for its first line and `line_height` for each further line.
double RowHeight(const WrappedRow& row, double pitch, double line_height);

// Writes the row with its first line at `top`, each further line `line_height` lower. A row of one
// line is written exactly like a plain row of cells. Leaves y at the row's last line. In a tagged
// document each cell is an element as `tags` (one per column) say, holding its whole text.
void DrawWrappedRow(pdf::Document& doc, std::span<const double> columns, double top,
                    double line_height, const WrappedRow& row, std::span<const CellTag> tags);

}  // namespace reporting
