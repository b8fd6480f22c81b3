// The whole fit report, from arbitrary test data and signatures to a finished PDF, with the example
// logo in its letterhead, so that every input that reads as a record is drawn page by page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/file_io.h"
#include "fuzz_support.h"
#include "reporting/fit_report.h"
#include "reporting/test_date.h"

namespace {

// The logo's bytes, read once: every input places the same picture, so the time goes to the data.
const std::string& LogoBytes() {
  static const std::string bytes = [] {
    base::Result<std::string> read = base::ReadFileBytes(FUZZ_LOGO);
    if (!read.ok()) {
      std::fprintf(stderr, "cannot read the logo: %s\n", read.error().c_str());
      std::abort();
    }
    return std::move(read).value();
  }();
  return bytes;
}

}  // namespace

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
  const pdf::PictureReader read_logo = [](const std::string&) {
    return base::Result<std::string>(LogoBytes());
  };
  reporting::ReportContext context{0, base::ProcessTimeZone(), read_logo};
  auto doc = reporting::GenerateFitReport(record.value(), points, points, settings, context);
  doc.SetCreationTime(0);
  auto pdf = doc.Finish();
  // Every record draws: with the logo placed, nothing the data holds may fail the document.
  if (!pdf.ok()) {
    std::fprintf(stderr, "the report failed: %s\n", pdf.error().c_str());
    std::abort();
  }
  fuzz::CheckPdfStructure(pdf.value());
  return 0;
}
