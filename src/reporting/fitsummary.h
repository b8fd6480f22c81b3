// The fit test log: its record, reader and renderer.
#pragma once

#include <string>

#include "base/status.h"
#include "pdfwriter/document.h"
#include "reporting/report_context.h"
#include "reporting/settings.h"
#include "reporting/table.h"

namespace reporting {

// The whole table; row 0 holds the column titles.
struct FitSummaryData {
  Table data;
};

inline constexpr size_t kFitLogColumns = 9;

// Reads the table; refuses rows with fewer than 9 fields.
base::Result<FitSummaryData> ReadFitSummaryData(const std::string& file);

// Draws the letterhead and the paged 9-column table; returns the document unsaved.
pdf::Document GenerateFitSummaryReport(const FitSummaryData& frData, bool ispc, Settings settings,
                                       const ReportContext& context);

}  // namespace reporting
