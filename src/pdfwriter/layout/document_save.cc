// Finishing a document (footer of the last page) and writing it out.
#include <utility>

#include "pdfwriter/layout/document.h"
#include "pdfwriter/layout/document_impl.h"

namespace pdf {

base::Status Document::Impl::Complete(Document& doc) {
  if (Failed()) return writer.Error();
  if (!finished) {
    // Viewers need at least one page to show anything; an empty document gets a blank one.
    if (!writer.HasPage()) doc.AddPage();
    writer.EndClip();  // The footer is never clipped.
    RunFooter(doc);
    writer.FinishTagging();
    writer.AddAliasDigitsToFaces(alias);
    finished = true;
    if (Failed()) return writer.Error();
  }
  return base::Status::Ok();
}

OutputOptions Document::Impl::Output() const {
  return OutputOptions{alias, compress, creation_time};
}

base::Result<std::string> Document::Finish() {
  Impl& d = *impl_;
  base::Status completed = d.Complete(*this);
  if (!completed.ok()) return completed;
  return d.writer.Serialize(d.Output());
}

base::Status Document::Save(const FileWriter& write) {
  Impl& d = *impl_;
  base::Status completed = d.Complete(*this);
  if (!completed.ok()) return completed;
  // Written in pieces: the pages' compressed content, most of the file, is not copied first.
  base::Result<PdfFile> file = d.writer.SerializeFile(d.Output());
  if (!file.ok()) return file.status();
  return write(file.value().Pieces());
}

}  // namespace pdf
