// The table reader and the three record builders on arbitrary text.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reporting/calsummary.h"
#include "reporting/fitreport.h"
#include "reporting/fitsummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool ispc : {false, true}) {
    auto record = reporting::ReadFitReportData(bytes, ispc);
    if (record.ok()) (void)reporting::FormatRecordLine(record.value());
  }
  (void)reporting::ReadCalSummaryData(std::string(bytes));
  (void)reporting::ReadFitSummaryData(std::string(bytes));
  // Text never fails to parse.
  auto table = reporting::ReadCSVFile(bytes);
  if (!table.ok()) __builtin_trap();
  return 0;
}
