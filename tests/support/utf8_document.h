// A portrait document that takes its texts as UTF-8, with a page open and Times 12 set, for tests
// of how texts in UTF-8 are drawn and copied.
#pragma once

#include "base/text_encoding.h"
#include "pdfwriter/layout/document.h"

namespace testing_support {

inline pdf::Document Utf8Document() {
  pdf::Document doc(pdf::Orientation::kPortrait);
  doc.SetTextEncoding(base::TextEncoding::kUtf8);
  doc.SetMargins(40, 40, 40);
  doc.SetCreationTime(1700000000);
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  return doc;
}

}  // namespace testing_support
