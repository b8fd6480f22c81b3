// Finishing a document (footer of the last page) and writing it out.
#include <utility>

#include "pdfwriter/layout/document.h"
#include "pdfwriter/layout/document_impl.h"
#include "pdfwriter/output/signature_placeholder.h"
#include "pdfwriter/signing/signer.h"

namespace pdf {

base::Status Document::Impl::Complete(Document& doc) {
  if (Failed()) return writer.Error();
  if (!finished) {
    // Viewers need at least one page to show anything; an empty document gets a blank one.
    if (!writer.HasPage()) doc.AddPage();
    writer.EndClip();  // The footer is never clipped.
    RunFooter(doc);
    // The signature field is part of the document, beside its content.
    if (signer && writer.Tagged()) signature_element = writer.Tags()->AddOwnElement();
    writer.FinishTagging();
    writer.AddAliasDigitsToFaces(alias);
    finished = true;
    if (Failed()) return writer.Error();
  }
  return base::Status::Ok();
}

OutputOptions Document::Impl::Output() const {
  return OutputOptions{alias,
                       compress,
                       creation_time,
                       signer ? &signature : nullptr,
                       signature_element.number,
                       signature_element.parent};
}

base::Status Document::Impl::Sign(PdfFile& file) const {
  if (!signer) return base::Status::Ok();
  base::Status sealed = SealSignature(file, [this](const std::vector<std::string_view>& pieces) {
    return signer->Sign(pieces);
  });
  if (!sealed.ok()) return base::Status::Error("cannot sign the report: " + sealed.message());
  return sealed;
}


base::Result<std::string> Document::Finish() {
  Impl& d = *impl_;
  base::Status completed = d.Complete(*this);
  if (!completed.ok()) return completed;
  base::Result<PdfFile> file = d.writer.SerializeFile(d.Output());
  if (!file.ok()) return file.status();
  base::Status signed_file = d.Sign(file.value());
  if (!signed_file.ok()) return signed_file;
  return file.value().Join();
}

base::Status Document::Save(const FileWriter& write) {
  Impl& d = *impl_;
  base::Status completed = d.Complete(*this);
  if (!completed.ok()) return completed;
  // Written in pieces: the pages' compressed content, most of the file, is not copied first.
  base::Result<PdfFile> file = d.writer.SerializeFile(d.Output());
  if (!file.ok()) return file.status();
  base::Status signed_file = d.Sign(file.value());
  if (!signed_file.ok()) return signed_file;
  return write(file.value().Pieces());
}

}  // namespace pdf
