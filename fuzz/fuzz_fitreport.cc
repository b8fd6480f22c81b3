// The whole fit report, from arbitrary test data and signatures to a finished PDF.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "reporting/fit_report.h"
#include "reporting/test_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t split = bytes.find('\f');
  std::string table = bytes.substr(0, split);
  std::string sig = split == std::string::npos ? "" : bytes.substr(split + 1);
  auto record = reporting::ReadFitReportData(table, true);
  if (!record.ok()) return 0;
  auto lines = reporting::SplitSignatureLines(sig);
  if (!lines.ok()) return 0;
  auto points = reporting::ThinSignature(reporting::ParseSignatures(lines.value()));
  (void)reporting::ParseTestDate(record.value().header, base::ProcessTimeZone());
  reporting::Settings settings;
  settings.line1 = "Fuzz";
  settings.logo = FUZZ_LOGO;
  reporting::ReportContext context{0, base::ProcessTimeZone()};
  auto doc = reporting::GenerateFitReport(record.value(), points, points, settings, context);
  doc.SetCreationTime(0);
  auto pdf = doc.Finish();
  if (!pdf.ok()) __builtin_trap();
  fuzz::CheckPdfStructure(pdf.value());
  return 0;
}
