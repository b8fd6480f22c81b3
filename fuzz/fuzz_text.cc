// The writer's text operations with random bytes, sizes and positions, then a structural check of
// the finished PDF.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pdfwriter/layout/document.h"

// Turns the input into a short program for one document: orientation and margins first, then up to
// 64 steps, each a height, an operation number and that operation's arguments. All values come
// from one provider, so adding, removing or reordering a Consume call changes what existing corpus
// inputs mean.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  pdf::Document doc(in.ConsumeBool() ? pdf::Orientation::kLandscape : pdf::Orientation::kPortrait);
  // A fixed creation time keeps the clock out of the document, so a failing input can be replayed.
  doc.SetCreationTime(0);
  doc.SetMargins(in.ConsumeFloatingPointInRange(0.0, 200.0), in.ConsumeFloatingPointInRange(0.0, 200.0),
                 in.ConsumeFloatingPointInRange(0.0, 200.0));
  doc.SetFooterHook([](pdf::Document& d) {
    d.SetY(-20);
    d.SetFont("Arial", pdf::FontStyle::kItalic, 8);
    d.Cell(0, 10, "Page " + std::to_string(d.PageNumber()) + "/{nb}", pdf::Align::kCenter);
  });
  doc.AliasPageCount("{nb}");
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    // Taken on every step, though only the writing operations and the line break use it.
    double h = in.ConsumeFloatingPointInRange(0.0, 60.0);
    switch (in.ConsumeIntegralInRange(0, 8)) {
      case 0: doc.Write(h, in.ConsumeRandomLengthString(300)); break;
      case 1: doc.WriteCentred(in.ConsumeFloatingPointInRange(0.0, 900.0), h,
                               in.ConsumeRandomLengthString(300)); break;
      case 2: doc.WriteSubscript(h, in.ConsumeRandomLengthString(50),
                                 in.ConsumeFloatingPointInRange(1.0, 40.0),
                                 in.ConsumeFloatingPointInRange(-20.0, 20.0)); break;
      case 3: doc.MoveTo(in.ConsumeFloatingPointInRange(-100.0, 1000.0),
                         in.ConsumeFloatingPointInRange(-100.0, 1000.0)); break;
      case 4: doc.SetFontSize(in.ConsumeFloatingPointInRange(1.0, 72.0)); break;
      case 5: doc.SetFontStyle(static_cast<pdf::FontStyle>(in.ConsumeIntegralInRange(0, 3))); break;
      case 6: doc.LineBreak(h); break;
      // Colour parts are any int, negative or huge ones included, unlike the other numbers, which
      // are kept within ranges.
      case 7: doc.SetTextColor(in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                               in.ConsumeIntegral<int>()); break;
      case 8: doc.SetY(in.ConsumeFloatingPointInRange(-900.0, 900.0)); break;
    }
    // Tested after each step, so the document can pass 200 pages by what one operation adds; it
    // bounds the time spent on one input.
    if (doc.PageCount() > 200) break;
  }
  auto pdf = doc.Finish();
  if (!pdf.ok()) __builtin_trap();  // Nothing here may fail: only images and files can.
  fuzz::CheckPdfStructure(pdf.value());
  return 0;
}
