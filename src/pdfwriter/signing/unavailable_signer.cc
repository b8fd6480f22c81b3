// The Signer of a build without a signing library: every load is refused with
// kSigningUnavailable, so that a report asked to be signed is never made unsigned.
#include "pdfwriter/signing/signer.h"

namespace pdf {

struct Signer::Impl {};

Signer::Signer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Signer::~Signer() = default;

base::Result<std::unique_ptr<Signer>> Signer::FromPkcs12(std::string_view, std::string_view) {
  return base::Status::Error(kSigningUnavailable);
}

base::Result<std::unique_ptr<Signer>> Signer::FromPem(std::string_view, std::string_view,
                                                      std::string_view) {
  return base::Status::Error(kSigningUnavailable);
}

base::Status Signer::Usable(long long) const { return base::Status::Error(kSigningUnavailable); }
std::string Signer::SubjectName() const { return {}; }
size_t Signer::MaxSignatureSize() const { return 0; }

base::Result<std::string> Signer::Sign(const std::vector<std::string_view>&) const {
  return base::Status::Error(kSigningUnavailable);
}

}  // namespace pdf
