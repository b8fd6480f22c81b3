// Finishing a document (footer of the last page) and writing it out.
#include <ctime>
#include <utility>

#include "base/file_io.h"
#include "pdfwriter/document.h"
#include "pdfwriter/document_impl.h"

namespace pdf {

base::Result<std::string> Document::Finish() {
  Impl& d = *impl_;
  if (d.Failed()) return d.writer.Error();
  if (!d.finished) {
    // Viewers need at least one page to show anything; an empty document gets a blank one.
    if (!d.writer.HasPage()) AddPage();
    d.writer.EndClip();  // The footer is never clipped.
    d.RunFooter(*this);
    d.writer.AddAliasDigitsToFaces(d.alias);
    d.finished = true;
    if (d.Failed()) return d.writer.Error();
  }
  const long long now =
      d.creation_time ? *d.creation_time : static_cast<long long>(std::time(nullptr));
  return d.writer.Serialize(OutputOptions{d.alias, d.compress, now});
}

base::Status Document::Save(const std::string& path, base::Durability durability) {
  base::Result<std::string> bytes = Finish();
  if (!bytes.ok()) return bytes.status();
  return base::WriteFileAtomically(path, bytes.value(), durability);
}

}  // namespace pdf
