// Finishing a document (footer of the last page) and writing it out.
#include <ctime>
#include <utility>

#include "base/file_io.h"
#include "pdfwriter/document.h"
#include "pdfwriter/document_impl.h"
#include "pdfwriter/serializer.h"

namespace pdf {

base::Result<std::string> Document::Finish() {
  Impl& d = *impl_;
  if (d.Failed()) return d.error;
  if (!d.finished) {
    // Viewers need at least one page to show anything; an empty document gets a blank one.
    if (d.pages.empty()) AddPage();
    d.RunFooter(*this);
    d.finished = true;
    if (d.Failed()) return d.error;
  }
  const long long now =
      d.creation_time ? *d.creation_time : static_cast<long long>(std::time(nullptr));
  return SerializePdf(SerializerInput{d.page_size, d.pages, d.used_fonts, d.images, d.alias,
                                      d.compress, now});
}

base::Status Document::Save(const std::string& path) {
  base::Result<std::string> bytes = Finish();
  if (!bytes.ok()) return bytes.status();
  return base::WriteFileAtomically(path, bytes.value());
}

}  // namespace pdf
