// The table reader and the three record builders on arbitrary text, within the field limits.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reporting/calibration_summary.h"
#include "reporting/fit_report.h"
#include "reporting/fit_test_log.h"
#include "reporting/table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool pc_mode : {false, true}) {
    auto record = reporting::ReadFitReportData(bytes, pc_mode);
    if (record.ok()) (void)reporting::FormatRecordLine(record.value());
  }
  (void)reporting::ReadCalibrationSummaryData(std::string(bytes));
  (void)reporting::ReadFitTestLogData(std::string(bytes));
  // Text fails to parse only over a field limit, and a table read stays within them.
  auto table = reporting::ReadTable(bytes);
  if (!table.ok()) {
    if (!table.status().refused()) __builtin_trap();
    return 0;
  }
  size_t fields = 0;
  for (const auto& row : table.value()) {
    if (row.empty() || row.size() > reporting::kMaxFieldsPerRow) __builtin_trap();
    fields += row.size();
  }
  if (fields > reporting::kMaxFields) __builtin_trap();
  return 0;
}
