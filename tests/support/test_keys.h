// Throwaway signing keys and certificates for tests, made with the openssl command at test time in
// a temporary folder: a test CA, and signers under it. No key of any value is kept in the tree.
#pragma once

#include <string>

namespace testing_support {

// The password of every PKCS#12 file and encrypted key made here.
inline constexpr const char* kTestKeyPassword = "throwaway pass 1";

// Paths of the files made, all in one folder; keys and PKCS#12 files are their owner's alone.
struct TestKeys {
  std::string ca;               // The CA's certificate (PEM).
  std::string rsa_p12;          // RSA-2048 signer with its chain, PKCS#12.
  std::string rsa_key;          // The same signer's key (PEM, unencrypted).
  std::string rsa_chain;        // Its certificate then the CA's (PEM).
  std::string ec_key;           // ECDSA P-256 signer's key (PEM, encrypted with the password).
  std::string ec_chain;         // Its certificate then the CA's (PEM).
  std::string ec_p12;           // The same signer, PKCS#12.
  std::string ec_legacy_p12;    // The same signer, PKCS#12 with older settings (RC2, triple DES).
  std::string no_signing_p12;   // A certificate whose key usage is key encipherment only.
  std::string error;            // Why the keys could not be made; empty when they were.
};

// Makes the keys in `folder` (which must exist). Valid from now for ten years.
TestKeys MakeTestKeys(const std::string& folder);

}  // namespace testing_support
