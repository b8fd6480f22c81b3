// The Signer over OpenSSL: PKCS#12 and PEM reading, the certificate checks and CMS.
#include "pdfwriter/signing/signer.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <utility>

namespace pdf {
namespace {

struct FreeKey { void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); } };
struct FreeCertificate { void operator()(X509* cert) const { X509_free(cert); } };
struct FreeBio { void operator()(BIO* bio) const { BIO_free(bio); } };
struct FreePkcs12 { void operator()(PKCS12* p12) const { PKCS12_free(p12); } };
struct UnloadProvider {
  void operator()(OSSL_PROVIDER* provider) const { OSSL_PROVIDER_unload(provider); }
};
struct FreeCms { void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); } };
struct FreeDigestContext { void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); } };
struct FreeCertificates {
  void operator()(STACK_OF(X509)* certs) const { sk_X509_pop_free(certs, X509_free); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, FreeKey>;
using CertificatePtr = std::unique_ptr<X509, FreeCertificate>;
using CertificatesPtr = std::unique_ptr<STACK_OF(X509), FreeCertificates>;
using BioPtr = std::unique_ptr<BIO, FreeBio>;

// Room for what a signature holds beside the certificates, the names and the signature value:
// the structure's headers, the algorithm identifiers, the three attributes with the certificate's
// digest, and slack for length fields that grow by a byte.
constexpr size_t kSignatureOverhead = 1024;

// Starts the library without reading any configuration file: what signs a report is the settings'
// key alone, never a file found where the library was built (on Windows, a folder any user could
// make) or named by the environment.
bool StartLibrary() {
  return OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) == 1;
}

// OpenSSL's legacy provider, for as long as the result lives: it alone decrypts RC2, with which
// PKCS#12 files exported with older settings (`openssl pkcs12 -export -legacy`, older Windows
// exports) encrypt their certificates. Where the library has it built in (the Windows build) it is
// simply started; elsewhere it is a module, looked for only in the library's own module folder,
// never in one the environment names (OPENSSL_MODULES). Null when there is none.
std::unique_ptr<OSSL_PROVIDER, UnloadProvider> StartLegacyProvider() {
  OSSL_PROVIDER_set_default_search_path(nullptr, OPENSSL_info(OPENSSL_INFO_MODULES_DIR));
  // Keeping the fallbacks: the default provider stays in use for everything else.
  std::unique_ptr<OSSL_PROVIDER, UnloadProvider> legacy(
      OSSL_PROVIDER_try_load(nullptr, "legacy", 1));
  ERR_clear_error();
  return legacy;
}

// A read-only memory BIO over `bytes`, which must outlive it.
BioPtr MemoryBio(std::string_view bytes) {
  if (bytes.size() > INT_MAX) return nullptr;
  return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

// The library's own reason for the last failure, for an error that is not one of ours.
std::string LibraryReason(const char* what) {
  const unsigned long code = ERR_peek_last_error();
  std::string reason = what;
  if (code != 0) {
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    reason.append(" (").append(text).append(")");
  }
  ERR_clear_error();
  return reason;
}

base::Status Failure(std::string reason) {
  ERR_clear_error();
  return base::Status::Error(std::move(reason));
}

// "YYYY-MM-DD HH:MM:SS UTC" for a certificate time.
std::string CertificateTime(const ASN1_TIME* time) {
  struct tm moment = {};
  if (ASN1_TIME_to_tm(time, &moment) != 1) return "an unreadable date";
  char text[96];  // Room for any year the compiler can imagine.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", moment.tm_year + 1900,
                moment.tm_mon + 1, moment.tm_mday, moment.tm_hour, moment.tm_min, moment.tm_sec);
  return text;
}

int DerSize(X509* cert) {
  const int size = i2d_X509(cert, nullptr);
  return size > 0 ? size : 0;
}

// Passes the password to PEM_read_bio_PrivateKey; with none given, an encrypted key fails.
int PemPassword(char* buffer, int size, int, void* data) {
  const auto* password = static_cast<const std::string_view*>(data);
  if (password->empty() || password->size() > static_cast<size_t>(size)) return -1;
  password->copy(buffer, password->size());
  return static_cast<int>(password->size());
}

}  // namespace

struct Signer::Impl {
  KeyPtr key;
  CertificatePtr certificate;
  CertificatesPtr chain;  // The certificates that issued `certificate`; never null.
};

Signer::Signer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Signer::~Signer() = default;

namespace {

// Checks what was read and makes the signer of it.
base::Result<std::unique_ptr<Signer>> Complete(std::unique_ptr<Signer> signer, EVP_PKEY* key,
                                               X509* certificate) {
  if (key == nullptr) return Failure("it holds no private key");
  if (certificate == nullptr) return Failure("it holds no certificate for the key");
  if (X509_check_private_key(certificate, key) != 1) {
    return Failure("the key does not match the certificate");
  }
  return signer;
}

}  // namespace

base::Result<std::unique_ptr<Signer>> Signer::FromPkcs12(std::string_view bytes,
                                                         std::string_view password) {
  if (!StartLibrary()) return Failure(LibraryReason("the signing library cannot start"));
  ERR_clear_error();
  BioPtr in = MemoryBio(bytes);
  if (!in) return Failure("it is too large");
  std::unique_ptr<PKCS12, FreePkcs12> p12(d2i_PKCS12_bio(in.get(), nullptr));
  if (!p12) return Failure("it is not a PKCS#12 file or a PEM key");
  // An empty password may have been made as none at all or as an empty text; both are tried.
  const std::string pass(password);
  const char* used = pass.c_str();
  if (PKCS12_mac_present(p12.get())) {
    bool verified = PKCS12_verify_mac(p12.get(), used, static_cast<int>(pass.size())) == 1;
    if (!verified && pass.empty()) {
      used = nullptr;
      verified = PKCS12_verify_mac(p12.get(), nullptr, 0) == 1;
    }
    if (!verified) return Failure("the password is wrong");
  }
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  STACK_OF(X509)* chain = nullptr;
  if (PKCS12_parse(p12.get(), used, &key, &certificate, &chain) != 1) {
    // Read again with the legacy provider, for a file encrypted with RC2.
    ERR_clear_error();
    const auto legacy = StartLegacyProvider();
    if (!legacy) {
      return Failure("its contents cannot be read: they may be encrypted with RC2, as older "
                     "exports do, which this build cannot read (export it again with AES-256)");
    }
    if (PKCS12_parse(p12.get(), used, &key, &certificate, &chain) != 1) {
      return Failure(LibraryReason("its contents cannot be read"));
    }
  }
  auto impl = std::make_unique<Impl>();
  impl->key.reset(key);
  impl->certificate.reset(certificate);
  impl->chain.reset(chain != nullptr ? chain : sk_X509_new_null());
  std::unique_ptr<Signer> signer(new Signer(std::move(impl)));
  return Complete(std::move(signer), key, certificate);
}

base::Result<std::unique_ptr<Signer>> Signer::FromPem(std::string_view key_text,
                                                      std::string_view chain_text,
                                                      std::string_view password) {
  if (!StartLibrary()) return Failure(LibraryReason("the signing library cannot start"));
  ERR_clear_error();
  BioPtr key_in = MemoryBio(key_text);
  if (!key_in) return Failure("it is too large");
  EVP_PKEY* key = PEM_read_bio_PrivateKey(key_in.get(), nullptr, PemPassword, &password);
  if (key == nullptr) {
    const bool encrypted = key_text.find("ENCRYPTED") != std::string_view::npos;
    if (encrypted && password.empty()) {
      return Failure("the key is encrypted and no password was given");
    }
    return Failure(encrypted ? "the password is wrong" : "it holds no PEM private key");
  }
  auto impl = std::make_unique<Impl>();
  impl->key.reset(key);
  impl->chain.reset(sk_X509_new_null());
  BioPtr chain_in = MemoryBio(chain_text);
  if (!chain_in) return Failure("the chain is too large");
  while (X509* cert = PEM_read_bio_X509(chain_in.get(), nullptr, nullptr, nullptr)) {
    if (!impl->certificate) {
      impl->certificate.reset(cert);
    } else {
      sk_X509_push(impl->chain.get(), cert);
    }
  }
  ERR_clear_error();  // The end of the chain reads as a failure.
  X509* certificate = impl->certificate.get();
  std::unique_ptr<Signer> signer(new Signer(std::move(impl)));
  return Complete(std::move(signer), key, certificate);
}

base::Status Signer::Usable(long long seconds_since_epoch) const {
  X509* cert = impl_->certificate.get();
  time_t now = static_cast<time_t>(seconds_since_epoch);
  const ASN1_TIME* not_before = X509_get0_notBefore(cert);
  const ASN1_TIME* not_after = X509_get0_notAfter(cert);
  if (X509_cmp_time(not_before, &now) >= 0) {
    return Failure("the certificate is not valid yet (valid from " + CertificateTime(not_before) +
                   ")");
  }
  if (X509_cmp_time(not_after, &now) <= 0) {
    return Failure("the certificate has expired (valid until " + CertificateTime(not_after) + ")");
  }
  // Without a key usage extension the key may be used for anything.
  if ((X509_get_extension_flags(cert) & EXFLAG_KUSAGE) != 0 &&
      (X509_get_key_usage(cert) & KU_DIGITAL_SIGNATURE) == 0) {
    return Failure("the certificate's key usage does not allow digital signatures");
  }
  return base::Status::Ok();
}

std::string Signer::SubjectName() const {
  BioPtr out(BIO_new(BIO_s_mem()));
  if (!out) return {};
  X509_NAME_print_ex(out.get(), X509_get_subject_name(impl_->certificate.get()), 0,
                     XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
  char* data = nullptr;
  const long size = BIO_get_mem_data(out.get(), &data);
  return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

size_t Signer::MaxSignatureSize() const {
  X509* cert = impl_->certificate.get();
  size_t size = kSignatureOverhead + static_cast<size_t>(DerSize(cert));
  for (int i = 0; i < sk_X509_num(impl_->chain.get()); ++i) {
    size += static_cast<size_t>(DerSize(sk_X509_value(impl_->chain.get(), i)));
  }
  // The issuer and serial number name the signer twice: as its identifier and in the
  // signing-certificate attribute.
  const int issuer = i2d_X509_NAME(X509_get_issuer_name(cert), nullptr);
  const int serial = i2d_ASN1_INTEGER(X509_get0_serialNumber(cert), nullptr);
  size += 2 * static_cast<size_t>((issuer > 0 ? issuer : 0) + (serial > 0 ? serial : 0));
  const int signature = EVP_PKEY_get_size(impl_->key.get());
  return size + static_cast<size_t>(signature > 0 ? signature : 0);
}

base::Result<std::string> Signer::Sign(const std::vector<std::string_view>& pieces) const {
  ERR_clear_error();
  // The digest of the signed bytes.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_size = 0;
  {
    std::unique_ptr<EVP_MD_CTX, FreeDigestContext> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
      return Failure(LibraryReason("cannot start the digest"));
    }
    for (std::string_view piece : pieces) {
      if (EVP_DigestUpdate(context.get(), piece.data(), piece.size()) != 1) {
        return Failure(LibraryReason("cannot compute the digest"));
      }
    }
    if (EVP_DigestFinal_ex(context.get(), digest, &digest_size) != 1) {
      return Failure(LibraryReason("cannot compute the digest"));
    }
  }

  // The SignedData with its signer and the signing-certificate-v2 attribute (CMS_CADES), signed
  // below: OpenSSL's own final step would add a signing-time attribute, which a PDF signature
  // leaves out (the time is the signature dictionary's /M).
  const unsigned int flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL;
  std::unique_ptr<CMS_ContentInfo, FreeCms> cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
  if (!cms) return Failure(LibraryReason("cannot start the signature"));
  CMS_SignerInfo* signer_info =
      CMS_add1_signer(cms.get(), impl_->certificate.get(), impl_->key.get(), EVP_sha256(),
                      flags | CMS_NOSMIMECAP | CMS_CADES);
  if (signer_info == nullptr) return Failure(LibraryReason("cannot add the signer"));
  for (int i = 0; i < sk_X509_num(impl_->chain.get()); ++i) {
    X509* cert = sk_X509_value(impl_->chain.get(), i);
    if (X509_cmp(cert, impl_->certificate.get()) == 0) continue;
    if (CMS_add1_cert(cms.get(), cert) != 1) ERR_clear_error();  // Listed twice: once is enough.
  }
  if (CMS_signed_add1_attr_by_NID(signer_info, NID_pkcs9_contentType, V_ASN1_OBJECT,
                                  OBJ_nid2obj(NID_pkcs7_data), -1) != 1 ||
      CMS_signed_add1_attr_by_NID(signer_info, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING,
                                  digest, static_cast<int>(digest_size)) != 1) {
    return Failure(LibraryReason("cannot add the signed attributes"));
  }

  // The signature value over the signed attributes as DER, a SET OF in its sorted order.
  STACK_OF(X509_ATTRIBUTE)* attributes = sk_X509_ATTRIBUTE_new_null();
  if (attributes == nullptr) return Failure("out of memory");
  for (int i = 0; i < CMS_signed_get_attr_count(signer_info); ++i) {
    sk_X509_ATTRIBUTE_push(attributes, CMS_signed_get_attr(signer_info, i));
  }
  unsigned char* encoded = nullptr;
  const int encoded_size = ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(attributes), &encoded,
                                         ASN1_ITEM_rptr(PKCS7_ATTR_SIGN));
  sk_X509_ATTRIBUTE_free(attributes);  // The attributes stay the signer's.
  if (encoded_size <= 0) return Failure(LibraryReason("cannot encode the signed attributes"));
  std::string signature;
  {
    std::unique_ptr<EVP_MD_CTX, FreeDigestContext> context(EVP_MD_CTX_new());
    size_t size = 0;
    bool signed_ok =
        context && EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr,
                                      impl_->key.get()) == 1 &&
        EVP_DigestSign(context.get(), nullptr, &size, encoded, encoded_size) == 1;
    if (signed_ok) {
      signature.resize(size);
      signed_ok = EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()),
                                 &size, encoded, encoded_size) == 1;
      signature.resize(size);
    }
    OPENSSL_free(encoded);
    if (!signed_ok) return Failure(LibraryReason("cannot sign"));
  }
  if (ASN1_STRING_set(CMS_SignerInfo_get0_signature(signer_info), signature.data(),
                      static_cast<int>(signature.size())) != 1) {
    return Failure(LibraryReason("cannot store the signature"));
  }

  const int size = i2d_CMS_ContentInfo(cms.get(), nullptr);
  if (size <= 0) return Failure(LibraryReason("cannot encode the signature"));
  std::string der(static_cast<size_t>(size), '\0');
  auto* out = reinterpret_cast<unsigned char*>(der.data());
  if (i2d_CMS_ContentInfo(cms.get(), &out) != size) {
    return Failure(LibraryReason("cannot encode the signature"));
  }
  return der;
}

}  // namespace pdf
