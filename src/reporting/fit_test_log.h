// The fit test log: its record, reader and renderer.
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
struct FitTestLogData {
  TextTable table;
};

inline constexpr size_t kFitTestLogColumns = 9;

// Parses the test data `text`; refuses rows with fewer than 9 fields.
base::Result<FitTestLogData> ReadFitTestLogData(std::string text);

// Draws the letterhead and the paged 9-column table; returns the document unsaved.
pdf::Document GenerateFitTestLog(const FitTestLogData& log, Settings settings,
                                 const ReportContext& context);

}  // namespace reporting
