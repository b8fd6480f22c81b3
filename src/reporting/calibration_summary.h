// The leak-orifice calibration summary: its record, reader and renderer.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "pdfwriter/layout/document.h"
#include "reporting/report_context.h"
#include "reporting/settings.h"
#include "reporting/text_table.h"

namespace reporting {

// The whole table; row 0 holds the column titles.
struct CalibrationSummaryData {
  TextTable table;
};

inline constexpr size_t kCalibrationColumns = 12;

// Parses the test data `text`; refuses rows with fewer than 12 fields.
base::Result<CalibrationSummaryData> ReadCalibrationSummaryData(std::string text);

// Draws the letterhead, the heading and the paged 12-column table; returns the document unsaved.
// The logo is `settings.logo` (run control chooses the file), placed as page_frame.h says.
pdf::Document GenerateCalibrationSummary(const CalibrationSummaryData& summary, Settings settings,
                                         const ReportContext& context);

}  // namespace reporting
