// Shared pieces of the list report tests: a logo, a fixed clock, tables of numbered cells, and
// look-ups of the table rows drawn on a page.
#pragma once

#include <cstddef>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "reporting/report_context.h"
#include "reporting/settings.h"
#include "reporting/table.h"
#include "support/picture_files.h"
#include "support/page_reader.h"

namespace list_report_testing {

// A 4 by 2 pixel PNG: placed 100 wide it is 50 high.
inline std::string LogoPath() { return GR_SOURCE_DIR "/tests/reporting/fixtures/list_logo.png"; }

// 2026-12-16 14:07:33 local time.
inline std::time_t FixedNow() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 16;
  local.tm_hour = 14;
  local.tm_min = 7;
  local.tm_sec = 33;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

inline reporting::Settings ShortSettings() {
  reporting::Settings settings;
  settings.line1 = "Acme Ltd";
  settings.line2 = "1 Main Street";
  settings.line3 = "Springfield";
  settings.logo = LogoPath();
  return settings;
}

// The context of a run at FixedNow().
struct ContextHolder {
  reporting::ReportContext context{FixedNow(), base::ProcessTimeZone(),
                                   testing_support::ReadPicturesFromDisk()};
};

// Texts are built by appending: "literal" + std::string trips a false -Wrestrict in GCC 12 at -O3.
inline std::string HeaderText(size_t column) {
  std::string text = "H";
  text += std::to_string(column);
  return text;
}

inline std::string CellText(size_t row, size_t column) {
  std::string text = "d";
  text += std::to_string(row);
  text += '.';
  text += std::to_string(column);
  return text;
}

// The footer of page `page` before the page count replaces the alias.
inline std::string FooterText(int page) {
  std::string text = "Page ";
  text += std::to_string(page);
  text += "/{nb}";
  return text;
}

// Header fields "H0".."H<columns-1>", then `rows` data rows of fields "d<row>.<column>".
inline reporting::Table NumberedTable(size_t columns, size_t rows) {
  reporting::Table table;
  reporting::Row header;
  for (size_t c = 0; c < columns; ++c) header.push_back(HeaderText(c));
  table.push_back(header);
  for (size_t r = 1; r <= rows; ++r) {
    reporting::Row row;
    for (size_t c = 0; c < columns; ++c) {
      row.push_back(CellText(r, c));
    }
    table.push_back(row);
  }
  return table;
}

// The baselines of the first cells ("d<row>.0") of the data rows drawn on a page, in drawing order,
// with the rows' numbers.
struct DrawnRows {
  std::vector<int> numbers;
  std::vector<double> baselines;
};

inline DrawnRows DataRows(const testing_support::PageDrawing& page) {
  DrawnRows rows;
  for (const testing_support::TextRun& run : page.texts) {
    const std::string& t = run.text;
    if (t.size() > 3 && t[0] == 'd' && t.compare(t.size() - 2, 2, ".0") == 0) {
      rows.numbers.push_back(std::stoi(t.substr(1, t.size() - 3)));
      rows.baselines.push_back(run.baseline);
    }
  }
  return rows;
}

// A text cell written at `top` with line height `h` in a font of `size` has this baseline.
inline double Baseline(double top, double h, double size) { return top + h / 2 + 0.3 * size; }

}  // namespace list_report_testing
