/*
 * Turns the signing settings of a run into a signer ready for use, or into an error that names the
 * file at fault. The password is settled first, then the key is read, and the key's content
 * decides whether a certificate chain is needed as well. The signer is returned only after it
 * passes a check against the given time. Key and password text sit in holders that overwrite their
 * buffer on destruction, so early returns wipe them too.
 */
#include "cli/report_signer.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace cli {
namespace {

// Keys held by a certificate store are named so; only Windows has one.
constexpr std::string_view kStorePrefix = "store:";

// Overwrites a secret before its memory is given back.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string text) : text_(std::move(text)) {}
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  Secret& operator=(Secret&& other) noexcept {
    // The old text must be overwritten before the move, which may free or reuse its buffer.
    Wipe();
    text_ = std::move(other.text_);
    return *this;
  }
  ~Secret() { Wipe(); }

  const std::string& text() const { return text_; }

 private:
  void Wipe() {
    // Writes through a volatile pointer are kept; plain ones to memory about to be freed could be
    // optimized away.
    volatile char* bytes = text_.data();
    for (size_t i = 0; i < text_.size(); ++i) bytes[i] = 0;
  }
  std::string text_;
};

// "Cannot sign the report with <path>: <reason>"; a reason that names the path already
// ("read <path>: ...") is given from after it.
base::Status Refused(const std::string& path, const std::string& reason) {
  // With path "k.pem", the reason "read k.pem: denied" has the marker at 5 and 7 long, so the text
  // from 12 on, "denied", is kept.
  const std::string marker = path + ": ";
  const size_t at = reason.find(marker);
  const std::string bare = at == std::string::npos ? reason : reason.substr(at + marker.size());
  return base::Status::Error("Cannot sign the report with " + path + ": " + bare);
}

// The first line of a password file, without its line end.
std::string FirstLine(const std::string& text) {
  // Without a line feed, find gives npos and the whole text is the line; "pw\r\nx" gives "pw".
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

base::Result<std::shared_ptr<const pdf::Signer>> LoadReportSigner(
    const reporting::Settings& settings, System& system, std::time_t now) {
  const reporting::SigningSettings& signing = settings.signing;
  const std::string& path = signing.key;
  // No key is a success with a null signer, returned before any file is read.
  if (path.empty()) return std::shared_ptr<const pdf::Signer>();
  if (path.starts_with(kStorePrefix)) {
    return Refused(path, "signing with a key of the certificate store is not available in this build");
  }

  Secret password;
  // A password file that is set but cannot be read ends the attempt; the environment is not tried
  // instead.
  if (!signing.password_file.empty()) {
    base::Result<std::string> read =
        system.ReadPrivateFile(signing.password_file, kMaxSigningFileBytes);
    if (!read.ok()) return Refused(signing.password_file, read.error());
    Secret whole(std::move(read.value()));
    password = Secret(FirstLine(whole.text()));
  } else if (std::optional<std::string> variable = system.Environment(kSignPasswordVariable)) {
    password = Secret(std::move(*variable));
  }

  base::Result<std::string> key = system.ReadPrivateFile(path, kMaxSigningFileBytes);
  if (!key.ok()) return Refused(path, key.error());
  const Secret key_bytes(std::move(key.value()));
  // Only a starting value: both branches below assign the signer or return.
  base::Result<std::unique_ptr<pdf::Signer>> signer = base::Status::Error("");
  if (pdf::Signer::LooksLikePem(key_bytes.text())) {
    if (signing.chain.empty()) {
      return Refused(path, "a PEM key needs its certificate chain, named by SignChain=");
    }
    // The chain holds certificates, which are public, so it is read without the private-file
    // demand made of the key.
    base::Result<std::string> chain = system.ReadFile(signing.chain, kMaxSigningFileBytes);
    if (!chain.ok()) return Refused(signing.chain, chain.error());
    signer = pdf::Signer::FromPem(key_bytes.text(), chain.value(), password.text());
  } else {
    signer = pdf::Signer::FromPkcs12(key_bytes.text(), password.text());
  }
  if (!signer.ok()) return Refused(path, signer.error());
  base::Status usable = signer.value()->Usable(static_cast<long long>(now));
  if (!usable.ok()) return Refused(path, usable.message());
  return std::shared_ptr<const pdf::Signer>(std::move(signer.value()));
}

}  // namespace cli
