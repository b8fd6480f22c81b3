// One image decoder through the writer's image operation: an error or a sound PDF, never a crash.
// Built once per picture type; FUZZ_IMAGE_SUFFIX (".png", ".jpeg", ".gif") picks the decoder.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pdfwriter/layout/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = "picture" FUZZ_IMAGE_SUFFIX;
  pdf::Document doc(pdf::Orientation::kPortrait);
  doc.SetPictureReader([&bytes](const std::string&) { return base::Result<std::string>(bytes); });
  doc.SetCreationTime(0);
  doc.AddPage();
  doc.Image(path, 10, 10, 100, 0);
  doc.Image(path, 10, 200, 50, 20);  // A second placement reuses the first decoding.
  auto pdf = doc.Finish();
  if (pdf.ok()) fuzz::CheckPdfStructure(pdf.value());
  return 0;
}
