// The table reader and the three record builders on arbitrary file contents.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reporting/calsummary.h"
#include "reporting/fitreport.h"
#include "reporting/fitsummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string path = fuzz::WriteScratchFile(bytes, ".csv");
  for (bool ispc : {false, true}) {
    auto record = reporting::ReadFitReportData(path, ispc);
    if (record.ok()) (void)reporting::FormatRecordLine(record.value());
  }
  (void)reporting::ReadCalSummaryData(path);
  (void)reporting::ReadFitSummaryData(path);
  // The same bytes as an inline block (any comma makes it one).
  auto inline_table = reporting::ReadCSVFile("," + bytes);
  if (!inline_table.ok()) __builtin_trap();
  return 0;
}
