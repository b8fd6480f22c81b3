/*
 * Runs one shell script inside the given folder to make a CA and three signers under it, then
 * returns the paths of the files it wrote. If the script fails, only the error text is filled in
 * and every path stays empty, so callers need to check error first.
 */
#include "support/test_keys.h"

#include "support/child_process.h"

namespace testing_support {
namespace {

// Each signer: a key, a certificate from the CA with the given key usage, the chain and a PKCS#12
// file. umask 077 keeps every file its owner's alone, as keys must be.
constexpr const char* kScript = R"(set -e
umask 077
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 \
  -subj "/CN=Throwaway Test CA" -addext "basicConstraints=critical,CA:true" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
signer() {
  name=$1; usage=$2; shift 2
  openssl req -newkey "$@" -nodes -keyout $name.key -out $name.csr -subj "/CN=$name signer/O=Tests" 2>/dev/null
  printf 'keyUsage=critical,%s\n' "$usage" > $name.ext
  openssl x509 -req -in $name.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
    -extfile $name.ext -out $name.pem 2>/dev/null
  cat $name.pem ca.pem > $name.chain.pem
  openssl pkcs12 -export -inkey $name.key -in $name.pem -certfile ca.pem -out $name.p12 \
    -passout env:PASS
}
signer rsa digitalSignature,nonRepudiation rsa:2048
signer ec digitalSignature ec -pkeyopt ec_paramgen_curve:P-256
openssl pkcs12 -export -legacy -inkey ec.key -in ec.pem -certfile ca.pem -out ec.legacy.p12 \
  -passout env:PASS
openssl pkey -in ec.key -aes-256-cbc -passout env:PASS -out ec.enc.key
signer nosign keyEncipherment rsa:2048
)";

}  // namespace

TestKeys MakeTestKeys(const std::string& folder) {
  TestKeys keys;
  // The password travels in the environment because the script's openssl calls read it as
  // env:PASS. With set -e, the first failing command ends the script, and its status arrives here.
  Finished made = RunAndCapture(
      {"/usr/bin/env", std::string("PASS=") + kTestKeyPassword, "/bin/sh", "-c", kScript}, folder,
      folder);
  if (made.status != 0) {
    keys.error = "openssl failed (status " + std::to_string(made.status) + "): " + made.err;
    return keys;
  }
  // These names must match what the script writes: "signer rsa" yields rsa.key, rsa.chain.pem and
  // rsa.p12.
  const std::string at = folder + "/";
  keys.ca = at + "ca.pem";
  keys.rsa_p12 = at + "rsa.p12";
  keys.rsa_key = at + "rsa.key";
  keys.rsa_chain = at + "rsa.chain.pem";
  // This is the encrypted copy; the plain ec.key stays in the folder as well.
  keys.ec_key = at + "ec.enc.key";
  keys.ec_chain = at + "ec.chain.pem";
  keys.ec_p12 = at + "ec.p12";
  keys.ec_legacy_p12 = at + "ec.legacy.p12";
  keys.no_signing_p12 = at + "nosign.p12";
  return keys;
}

}  // namespace testing_support
