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

// Each cell runs to the next column's left edge, the last to the right margin.
// `row` is a Row (the header texts) or a RowView (a data row).
template <typename AnyRow>
void DrawRow(pdf::Document& doc, const std::vector<double>& columns, double top, double height,
             const AnyRow& row, RowRole role) {
  // Asked once a row: an untagged document's million cells make no element at all.
  const bool tagged = role != RowRole::kRepeatedHeader && doc.Tagged();
  const ElementScope table_row(doc, "TR", {}, tagged);
  for (size_t c = 0; c < columns.size(); ++c) {
    const bool last = c + 1 == columns.size();
    const double right = last ? doc.PageSize().width - kDefaultMargin : columns[c + 1];
    const std::string_view text = c < row.size() ? std::string_view(row[c]) : std::string_view();
    ListCellElement cell;
    if (tagged && role == RowRole::kHeader) cell = {"TH", pdf::tagging::Scope::kColumn, true};
    if (tagged && role == RowRole::kData) cell = {"TD", pdf::tagging::Scope::kNone};
    DrawListCell(doc, columns[c], right, top, height, text, last, cell);
  }
}

}  // namespace

pdf::Point DrawListLetterhead(pdf::Document& doc, std::string title, const Settings& settings,
                              const ReportContext& context) {
  const double page_width = doc.PageSize().width;
  Letterhead head;
  head.title = std::move(title);
  head.date_text = GeneratedDateText(context.now, context.zone);
  head.rule_right = page_width - kDefaultMargin;
  head.logo_path = settings.logo;
  head.logo_x = page_width - kLogoFromRight;
  head.page_count_in_settings = true;
  return DrawLetterhead(doc, settings, head);
}

base::Result<TextTable> ReadListTable(std::string text, size_t columns) {
  // A short row is refused while the fields are counted, before any row is kept.
  FieldLimits limits;
  limits.at_least = columns;
  return TextTable::Parse(std::move(text), limits);
}

std::string_view Field(const RowView& row, size_t c) {
  return c < row.size() ? row[c] : std::string_view();
}

void DrawPagedTable(pdf::Document& doc, const Layout& layout, double top,
                    const TextTable& table) {
  const double line_height = doc.FontSize();
  const double last_row_top = doc.PageSize().height - kBottomReserve;
  double row_top = top;
  double first_row_top = top + layout.header_pitch;
  double rows_on_page = 0;
  bool new_page = true;

  // One table across all pages; the header row of a later page repeats the first one's.
  const ElementScope tagged_table(doc, "Table");
  for (size_t r = 1; r < table.size(); ++r) {
    if (new_page) {
      if (r == 1) {
        DrawRow(doc, layout.columns, row_top, line_height, layout.header, RowRole::kHeader);
      } else {
        const ArtifactScope repeated(doc);
        DrawRow(doc, layout.columns, row_top, line_height, layout.header,
                RowRole::kRepeatedHeader);
      }
      row_top += layout.header_pitch;
    }
    DrawRow(doc, layout.columns, row_top, line_height, table[r], RowRole::kData);
    row_top += kRowPitch;
    rows_on_page += 1;
    new_page = false;

    // A full page opens the next one only when rows are left for it: the last row filling its
    // page leaves no empty page (nor, in the calibration summary, a flat box) behind it.
    if (row_top > last_row_top && r + 1 < table.size()) {
      if (layout.page_done) layout.page_done(doc, first_row_top, rows_on_page);
      doc.AddPage();
      new_page = true;
      row_top = kNextPageHeaderTop;
      first_row_top = kNextPageHeaderTop + layout.header_pitch;
      rows_on_page = 0;
    }
  }
  if (layout.page_done) layout.page_done(doc, first_row_top, rows_on_page);
}

}  // namespace reporting::list_table
