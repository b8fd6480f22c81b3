// What the two list reports (calibration summary, fit test log) share: the reader's row checks, the
// page constants and the paging loop that repeats the header row at the top of every page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "pdfwriter/layout/document.h"
#include "reporting/report_context.h"
#include "reporting/settings.h"
#include "reporting/table.h"
#include "reporting/text_table.h"

namespace reporting::list_table {

inline constexpr double kRowPitch = 15;
inline constexpr double kBottomReserve = 80;     // Rows stop this far above the page's bottom edge.
inline constexpr double kNextPageHeaderTop = 40;  // Where the header row stands after a page break.

// Draws a list report's letterhead on the landscape `doc`: `title`, the time the report was made,
// the settings' logo kLogoFromRight from the right edge, and the settings lines with the page count
// in them. Returns where the rule under it starts.
pdf::Point DrawListLetterhead(pdf::Document& doc, std::string title, const Settings& settings,
                              const ReportContext& context);

// Parses the test data `text` into a table whose every row, the header row included, holds at least
// `columns` fields. The table keeps `text` as its buffer.
base::Result<TextTable> ReadListTable(std::string text, size_t columns);

// Field `c` of `row`, or an empty text past its end (the reader refuses short rows; a table built
// elsewhere must still never be read past a row's end).
std::string_view Field(const RowView& row, size_t c);

// How one list report lays out its table.
struct Layout {
  std::vector<double> columns;        // Left edges; one cell per column and row.
  Row header;                         // The header row's texts, as drawn.
  double header_pitch = kRowPitch;    // The header row's height; data rows take kRowPitch.
  // Called when a page's rows are done, with the y of its first data row and its data row count:
  // before a page break, and once after the last row (also when the page holds no rows).
  std::function<void(pdf::Document&, double first_row, double count)> page_done;
};

// Draws the data rows 1 to the last of `table` from `top` down in the current font, the header
// row above the first row of every page. A page is closed once a row ends below the page height
// less kBottomReserve and rows are left; the next page starts at kNextPageHeaderTop. Fields
// past the last column are not printed; a field too wide for its column is clipped at the column's
// right edge (the last column's at the right margin).
void DrawPagedTable(pdf::Document& doc, const Layout& layout, double top,
                    const TextTable& table);

}  // namespace reporting::list_table
