// What the parts of the fit report's layout share: safe field access, the names it repeats and the
// verdict's colour.
#pragma once

#include <string>
#include <string_view>

#include "base/time_zone.h"
#include "pdfwriter/layout/document.h"
#include "reporting/fit_report.h"
#include "reporting/test_date.h"

namespace reporting::fit_parts {

// A field of a row, or empty text past the row's end: the reader guarantees the counts the report
// needs, but a short row must never be read out of bounds.
inline std::string Field(const Row& row, size_t i) {
  return i < row.size() ? row[i] : std::string();
}

// The names and texts that several parts of the report repeat.
struct Names {
  std::string person;    // The subject.
  std::string company;   // Shown only when not the placeholder "default".
  bool show_company = false;
  std::string operator_name;
};

Names NamesOf(const FitReportData& report);

// The word pass in any letter case, blanks around it aside, is a pass; anything else is a failure.
bool IsPass(std::string_view verdict);

// Green for a pass, red otherwise.
void SetVerdictColour(pdf::Document& doc, const std::string& verdict);

// The dashed wallet card, from the current position; it moves whole to the top of a new page when
// it would not fit on this one.
void DrawCard(pdf::Document& doc, const FitReportData& report, const Names& names,
              const Timestamp& test_date, const base::TimeZone& zone);

}  // namespace reporting::fit_parts
