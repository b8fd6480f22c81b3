// Who signs a report: a private key with its certificate and the certificate chain, read from a
// PKCS#12 file's bytes or from a PEM key and a PEM chain, checked before any page is drawn, and the
// detached CMS signature (CAdES, SHA-256) it makes over the bytes a PDF signature covers.
//
// The cryptography is OpenSSL's; this type only hands it the bytes and puts the result in place.
// Where the build has no OpenSSL, every load fails with kSigningUnavailable.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace pdf {

// The reason every load gives in a build without a signing library.
inline constexpr const char* kSigningUnavailable = "signing is not available in this build";

// Contract: a Signer holds a key that matches its certificate (checked when it is made). Usable()
// says whether the certificate may sign at a given moment. Sign() may be called any number of
// times; it neither changes the signer nor reads any clock or file.
class Signer {
 public:
  ~Signer();
  Signer(const Signer&) = delete;
  Signer& operator=(const Signer&) = delete;

  // The key and certificates of a PKCS#12 file (`bytes`) opened with `password`. Fails with a
  // reason: "the password is wrong", "it is not a PKCS#12 file or PEM key", "the key does not
  // match the certificate", ...
  static base::Result<std::unique_ptr<Signer>> FromPkcs12(std::string_view bytes,
                                                          std::string_view password);
  // A PEM private key (`key`, decrypted with `password` when it is encrypted) and a PEM chain
  // (`chain`) whose first certificate is the key's own, followed by those that issued it.
  static base::Result<std::unique_ptr<Signer>> FromPem(std::string_view key, std::string_view chain,
                                                       std::string_view password);
  // True when `bytes` look like PEM text (a "-----BEGIN" line) rather than a binary PKCS#12 file.
  static bool LooksLikePem(std::string_view bytes) {
    return bytes.substr(0, 4096).find("-----BEGIN") != std::string_view::npos;
  }

  // OK when the certificate may sign at `seconds_since_epoch`: within its validity and, when it
  // limits the key's usage, allowing digital signatures. The error says which and when.
  base::Status Usable(long long seconds_since_epoch) const;
  // The certificate's subject, one line ("CN=..., O=..."), for the log.
  std::string SubjectName() const;
  // The most bytes Sign() can return: the certificates, the signature value and the attributes'
  // room, worked out from this signer's own chain and key.
  size_t MaxSignatureSize() const;
  // A detached CMS SignedData over `pieces` taken one after another (DER): SHA-256, signed
  // attributes content-type, message-digest and signing-certificate-v2, the signer's certificate and
  // chain. Fails only when the library does.
  base::Result<std::string> Sign(const std::vector<std::string_view>& pieces) const;

 private:
  struct Impl;
  explicit Signer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pdf
