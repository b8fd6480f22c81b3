// The individual fit test report of one subject: its record, reader and renderer.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "pdfwriter/layout/document.h"
#include "reporting/report_context.h"
#include "reporting/settings.h"
#include "reporting/signatures.h"
#include "reporting/table.h"

namespace reporting {

// The rows of one fit test: subject and test details, respirator and protocol, operator and overall
// result, one row per exercise step, and the PPE items (PC mode only).
struct FitReportData {
  Row header;
  Row mask;
  Row bottom;
  Table steps;
  Row ppe;
};

// Fields each row must hold for the report to be drawn.
inline constexpr size_t kHeaderFields = 7;
inline constexpr size_t kMaskFields = 5;
inline constexpr size_t kBottomFields = 7;
inline constexpr size_t kStepFields = 4;

// The most fields the fit report's data may hold (a real report has a few dozen). Each field is a
// text of its own and each step row costs about half a kilobyte from reading to drawing (measured:
// 100,000 steps of four empty fields take 61 MB), so data made of commas stays within 4 times its
// size and 64 MB only up to some 400,000 fields; this limit keeps well below.
inline constexpr size_t kMaxFitReportFields = 200'000;

// Parses the test data `text` and cuts it into the record: PC mode takes rows 0, 1, 2..n-3, n-2 and
// n-1 (PPE), embedded mode rows 0, 1, 2..n-2 and n-1. Refuses too few rows or rows too short for
// the report.
base::Result<FitReportData> ReadFitReportData(std::string_view text, bool pc_mode);

// The record in its diagnostic form: "&{[h1 h2] [m1] [b1] [[d1 d2] [d3]] []}".
std::string FormatRecordLine(const FitReportData& record);

// Draws the whole report (letterhead, results, signatures, wallet card) and returns it unsaved. The
// date line and the card show the test date (ParseTestDate) in the context's time zone, not the
// moment of the run; what was wrong with that date is for the caller to print, from ParseTestDate.
pdf::Document GenerateFitReport(const FitReportData& report,
                                const SignaturePoints& subject_signature,
                                const SignaturePoints& operator_signature, Settings settings,
                                const ReportContext& context);

}  // namespace reporting
