// Signed reports: every report kind with RSA and ECDSA keys, ordinary, archival, tagged and both,
// made by run control in-process and checked by readers that share no code with the writer
// (poppler's pdfsig, openssl cms, Apache PDFBox Preflight); a changed byte breaks the signature;
// every refusal leaves no file and keeps an earlier one. The keys are made at test time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdfwriter/signing/signer.h"
#include "support/child_process.h"
#include "support/fake_system.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"
#include "support/test_keys.h"

namespace {

using cli_testing::FakeSystem;
using testing_support::Finished;
using testing_support::RunAndCapture;
using testing_support::TempDir;
using testing_support::TestKeys;

const std::string kExamples = std::string(GR_SOURCE_DIR) + "/examples/";

// A file that cannot be opened reads as an empty string, so callers that need content check the
// run's status first or compare with known text. Binary mode keeps each byte in place, which the
// offsets in a signature's /ByteRange depend on.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// The fit report as one inline block: data, then the two signatures, each after its prefix.
std::string FitReportBlock() {
  // The block joins its parts with CR LF, so the first CSV line goes after "fd:" and the remaining
  // lines keep their plain line feeds. The file's final line feeds are dropped so that none stands
  // between the last row and the CR LF before "sig:".
  const std::string data = ReadFile(kExamples + "fit_report.csv");
  std::string first = data.substr(0, data.find('\n'));
  std::string rest = data.substr(data.find('\n') + 1);
  while (!rest.empty() && rest.back() == '\n') rest.pop_back();
  return "fd:" + first + "\r\n" + rest + "\r\nsig:" +
         ReadFile(kExamples + "subject_signature.txt") + "\r\nsig:" +
         ReadFile(kExamples + "operator_signature.txt");
}

// The -ifr switch gets the data itself as its argument, while -cs and -fl get the path of an
// example file.
std::string DataFor(const std::string& sw) {
  if (sw == "-ifr") return FitReportBlock();
  return kExamples + (sw == "-cs" ? "calibration.csv" : "fit_test_log.csv");
}

// The signed bytes and the signature (DER, without the zeros that fill its room) of `pdf`.
struct SignatureParts {
  std::string signed_bytes;
  std::string der;
};

// Takes the file apart by its first /ByteRange alone, without a PDF parser. Both parts come back
// empty when there is no such entry. The final blanks the pattern allows are those between the
// last number and the bracket.
SignatureParts SplitSignature(const std::string& pdf) {
  SignatureParts parts;
  std::smatch range;
  if (!std::regex_search(pdf, range, std::regex(R"(/ByteRange \[(\d+) (\d+) (\d+) (\d+) *\])"))) {
    return parts;
  }
  // The first number is matched but not used: the first range is taken to start at byte 0. With [0
  // 1000 9000 500], first is 1000, second is 9000 and last is 500, so the signed bytes are 0 to
  // 999 and 9000 to 9499.
  const size_t first = std::stoul(range[2]), second = std::stoul(range[3]);
  const size_t last = std::stoul(range[4]);
  parts.signed_bytes = pdf.substr(0, first) + pdf.substr(second, last);
  // The gap between the ranges holds the hex string with its angle brackets, which are not digits.
  // In the example above, 9000 - 1000 - 2 gives 7998 digits, or 3999 bytes of signature and fill.
  std::string hex = pdf.substr(first + 1, second - first - 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    parts.der.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  // A DER SEQUENCE's length: short form, or long form in the bytes that follow.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(parts.der[i]); };
  // The real length has to come from the DER header, because a signature may itself end in zero
  // bytes and stripping zeros could cut it short. For a start of 30 82 05 DC, the second byte
  // announces two length bytes, size becomes 0x05DC = 1500, header becomes 4 and 1504 bytes are
  // kept.
  size_t size = byte(1), header = 2;
  if (size & 0x80) {
    const size_t count = size & 0x7F;
    size = 0;
    for (size_t i = 0; i < count; ++i) size = size << 8 | byte(2 + i);
    header += count;
  }
  parts.der.resize(header + size);
  return parts;
}

// One set of keys serves the whole suite, while each test gets its own folders and its own fake
// system. A test sets the environment, calls Make, then hands the PDF's path to PdfsigProblems and
// OpensslVerify for two separate verdicts.
class SigningTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    key_folder_ = new TempDir;
    // A failure to make the keys is kept in the error field and reported by SetUp, so each test
    // shows it rather than running with missing files.
    keys_ = new TestKeys(testing_support::MakeTestKeys(key_folder_->path()));
  }
  static void TearDownTestSuite() {
    delete keys_;
    delete key_folder_;
  }
  void SetUp() override {
    // The empty path names no usable key, so this call only tells the builds apart: a build
    // without signing answers kSigningUnavailable. A skip or a fatal failure here in SetUp keeps
    // the test's body from running.
    if (pdf::Signer::FromPkcs12("", "").error() == pdf::kSigningUnavailable) {
      GTEST_SKIP() << "this build has no signing library";
    }
    ASSERT_EQ(keys_->error, "");
    // The certificates are made at test time, so the fake clock starts at the real time, when they
    // are valid.
    system_.now = std::time(nullptr);
  }

  // Runs a PC-mode report `name` with `settings` (one per line) and returns its outcome.
  testing_support::RunOutcome Make(const std::string& name, const std::string& sw,
                                   const std::string& settings) {
    // The settings go through a file, since a key, its chain and its options take several lines.
    // Calling Make again with the same name replaces that file and aims at the same PDF.
    const std::string cfg = dir_.Write(name + ".cfg", settings);
    return testing_support::RunReport(
        system_, {"generate_report", DataFor(sw), Pdf(name), sw, "-pc", cfg});
  }
  std::string Pdf(const std::string& name) const { return dir_.File(name + ".pdf"); }

  // What poppler's pdfsig finds wrong with the one signature of `pdf`: empty when it is valid,
  // made with SHA-256 as a CAdES signature, and covers the whole file.
  std::string PdfsigProblems(const std::string& pdf) {
    // Each expected phrase must appear in pdfsig's output. The result names the missing ones and
    // adds all that pdfsig said, so comparing it with "" gives a failure message that explains
    // itself.
    Finished run = RunAndCapture({"/usr/bin/pdfsig", pdf}, scratch_.path());
    const std::string& said = run.out;
    std::string problems;
    for (const char* expected :
         {"Signature Validation: Signature is Valid.", "Total document signed",
          "Signature Type: ETSI.CAdES.detached", "Signing Hash Algorithm: SHA-256"}) {
      if (said.find(expected) == std::string::npos) problems += std::string("no \"") + expected + "\"; ";
    }
    // pdfsig numbers signatures from 1, so this heading appears only if the file holds a second
    // one.
    if (said.find("Signature #2") != std::string::npos) problems += "more than one signature; ";
    return problems.empty() ? "" : problems + "pdfsig said:\n" + said + run.err;
  }

  // openssl cms's verdict on the signature over the signed ranges, against the test CA.
  Finished OpensslVerify(const std::string& pdf) {
    const SignatureParts parts = SplitSignature(ReadFile(pdf));
    const std::string content = scratch_.Write("content.bin", parts.signed_bytes);
    const std::string der = scratch_.Write("signature.der", parts.der);
    // The signature is detached, so the content is passed separately, and -binary keeps openssl
    // from changing its line ends, which would alter the digest. Without "-purpose any", the
    // certificate would be checked for e-mail signing. The verified content would go to standard
    // output, hence /dev/null.
    return RunAndCapture({"/usr/bin/openssl", "cms", "-verify", "-binary", "-inform", "DER", "-in",
                          der, "-content", content, "-CAfile", keys_->ca, "-purpose", "any",
                          "-out", "/dev/null"},
                         scratch_.path());
  }

  static TempDir* key_folder_;
  static TestKeys* keys_;
  TempDir dir_;
  TempDir scratch_;
  // Must stay below dir_: members are initialised in the order they are declared, and this one
  // uses the folder's path.
  FakeSystem system_{dir_.path()};
};

TempDir* SigningTest::key_folder_ = nullptr;
TestKeys* SigningTest::keys_ = nullptr;

// Two keys, four modes and three report kinds make 24 signed PDFs. Each is checked by pdfsig and
// by openssl, and the 12 made with an Archive setting are then validated together.
TEST_F(SigningTest, EveryReportIsSignedWithRsaAndEcdsaKeysInEveryMode) {
  struct Key {
    const char* name;
    std::string settings;
  };
  // The file ends in a line feed, as an editor would leave it, and the run must still find the
  // right password. Its mode is set to 0600 because a password file that others may read is
  // refused.
  const std::string password_file = dir_.Write("password.txt", std::string(testing_support::kTestKeyPassword) + "\n");
  ::chmod(password_file.c_str(), 0600);
  system_.environment["GR_SIGN_PASSWORD"] = testing_support::kTestKeyPassword;
  const Key keys[] = {
      {"rsa_p12", "Sign=" + keys_->rsa_p12 + "\n"},
      // An encrypted PEM key, its password from a file rather than the environment.
      {"ec_pem", "Sign=" + keys_->ec_key + "\nSignChain=" + keys_->ec_chain +
                     "\nSignPasswordFile=" + password_file + "\n"},
  };
  const struct {
    const char* name;
    const char* lines;
  } modes[] = {{"plain", ""},
               {"archival", "Archive=PDF/A-1b\n"},
               {"tagged", "Accessible=PDF/UA-1\n"},
               {"both", "Archive=PDF/A-1b\nAccessible=PDF/UA-1\n"}};
  std::vector<std::string> archival;
  for (const Key& key : keys) {
    for (const auto& mode : modes) {
      for (const char* sw : {"-ifr", "-cs", "-fl"}) {
        // sw + 1 skips the dash, giving names such as "rsa_p12_plain_ifr", so that no two
        // combinations share a file.
        const std::string name = std::string(key.name) + "_" + mode.name + "_" + (sw + 1);
        testing_support::RunOutcome run =
            Make(name, sw,
                 "Line1=Northwind Chemical Co.\n" + key.settings + mode.lines +
                     "SignReason=Fit test record\nSignLocation=Portland, OR\n");
        // Fatal, unlike the checks after it: without a finished PDF they would have nothing to
        // read.
        ASSERT_EQ(run.status, 0) << name << "\n" << run.out << run.err;
        EXPECT_EQ(PdfsigProblems(Pdf(name)), "") << name;
        Finished verified = OpensslVerify(Pdf(name));
        EXPECT_EQ(verified.status, 0) << name << ": " << verified.err;
        const std::string pdf = ReadFile(Pdf(name));
        EXPECT_NE(pdf.find("/Reason (Fit test record) /Location (Portland, OR)"), std::string::npos)
            << name;
        if (std::string(mode.lines).find("Archive") != std::string::npos) archival.push_back(Pdf(name));
      }
    }
  }

  const char* java = "/usr/bin/java";
  // Skipping this late does not hide earlier results: googletest still reports the test as failed
  // if a check above failed.
  if (!Exists(java)) GTEST_SKIP() << "java is not installed: the archival files were not validated";
  std::string class_path;
  for (const char* jar : {"preflight.jar", "pdfbox2.jar", "fontbox2.jar", "xmpbox.jar",
                          "commons-logging.jar", "javax.activation.jar", "jaxb-api.jar"}) {
    class_path.append(class_path.empty() ? "" : ":").append("/usr/share/java/").append(jar);
  }
  // Preflight's group mode: one run over the list, one XML result per file.
  std::string list;
  for (const std::string& pdf : archival) list += pdf + "\n";
  const std::string list_file = dir_.Write("preflight_list.txt", list);
  Finished checked = RunAndCapture({java, "-cp", class_path,
                                    "org.apache.pdfbox.preflight.Validator_A1b", "xml", "group",
                                    list_file},
                                   scratch_.path());
  // Preflight puts its results beside the list, under the list's name with this suffix. If it did
  // not run, the text is empty, the count stays 0 and the comparison fails.
  const std::string xml = ReadFile(list_file + ".preflight.xml");
  size_t valid = 0;
  // Each search starts one character past the last match, so every valid file is counted once; a
  // file judged invalid leaves the count below the size of the list.
  for (size_t at = xml.find(">true</isValid>"); at != std::string::npos;
       at = xml.find(">true</isValid>", at + 1)) {
    ++valid;
  }
  EXPECT_EQ(valid, archival.size()) << xml.substr(0, 4000) << checked.err.substr(0, 2000);
}

// In a tagged report the signature field is a Form element of the document element, as the
// report's content is, and names its widget; poppler reads the tree without a complaint.
TEST_F(SigningTest, InATaggedReportTheSignatureFieldIsAFormElementOfTheDocument) {
  system_.environment["GR_SIGN_PASSWORD"] = testing_support::kTestKeyPassword;
  ASSERT_EQ(Make("tagged", "-cs", "Sign=" + keys_->rsa_p12 + "\nAccessible=PDF/UA-1\n").status, 0);
  Finished tree = RunAndCapture({"/usr/bin/pdfinfo", "-struct", Pdf("tagged")}, scratch_.path());
  ASSERT_EQ(tree.status, 0) << tree.err;
  EXPECT_EQ(tree.err, "");
  // Searching backwards from position 0 can only match at the start, so this asks whether the
  // output begins with the Document element.
  EXPECT_EQ(tree.out.rfind("Document\n", 0), 0u) << tree.out.substr(0, 200);
  // pdfinfo shows depth by indentation: two blanks make Form a direct child of Document, and the
  // Object line below it is the reference to the widget. The failure message shows the last 300
  // characters, and the size test keeps the subtraction from wrapping on shorter output.
  EXPECT_NE(tree.out.find("\n  Form\n    Object "), std::string::npos)
      << tree.out.substr(tree.out.size() > 300 ? tree.out.size() - 300 : 0);
}

// A file exported with older settings encrypts its certificates with RC2, which only OpenSSL's
// legacy provider reads.
TEST_F(SigningTest, APkcs12FileExportedWithOlderSettingsSigns) {
  system_.environment["GR_SIGN_PASSWORD"] = testing_support::kTestKeyPassword;
  testing_support::RunOutcome run = Make("legacy", "-fl", "Sign=" + keys_->ec_legacy_p12 + "\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(PdfsigProblems(Pdf("legacy")), "");
}

TEST_F(SigningTest, TheSignatureHoldsTheChainAndTheThreeSignedAttributesOnly) {
  system_.environment["GR_SIGN_PASSWORD"] = testing_support::kTestKeyPassword;
  ASSERT_EQ(Make("attributes", "-fl", "Sign=" + keys_->rsa_p12 + "\n").status, 0);
  // Only the trimmed DER is written out, since -cmsout -print decodes the structure without
  // verifying it and needs no content.
  const std::string der = scratch_.Write("attributes.der", SplitSignature(ReadFile(Pdf("attributes"))).der);
  Finished printed = RunAndCapture(
      {"/usr/bin/openssl", "cms", "-cmsout", "-print", "-inform", "DER", "-in", der},
      scratch_.path());
  ASSERT_EQ(printed.status, 0) << printed.err;
  for (const char* attribute : {"object: contentType", "object: messageDigest",
                                "object: id-smime-aa-signingCertificateV2"}) {
    EXPECT_NE(printed.out.find(attribute), std::string::npos) << attribute;
  }
  // PAdES signatures carry the claimed time in the signature dictionary's /M, not in a signed
  // attribute, so the attribute must be absent here.
  EXPECT_EQ(printed.out.find("signingTime"), std::string::npos);
  EXPECT_NE(printed.out.find("CN=Throwaway Test CA"), std::string::npos);  // The chain's CA.
  // /M is the report's time.
  EXPECT_NE(ReadFile(Pdf("attributes")).find("/M (D:"), std::string::npos);
}

TEST_F(SigningTest, OneChangedByteInEitherSignedRangeMakesTheSignatureInvalid) {
  system_.environment["GR_SIGN_PASSWORD"] = testing_support::kTestKeyPassword;
  ASSERT_EQ(Make("changed", "-ifr", "Sign=" + keys_->rsa_p12 + "\n").status, 0);
  const std::string pdf = ReadFile(Pdf("changed"));
  // The untouched file must be valid first; otherwise the failures below could have a cause other
  // than the changed byte.
  ASSERT_EQ(PdfsigProblems(Pdf("changed")), "");
  // The producer in the information dictionary (first range) and a digit of the signing time
  // (second range, after /Contents).
  for (size_t at : {pdf.find("/Producer (") + 11, pdf.find("/M (D:") + 8}) {
    std::string changed = pdf;
    // The replacement always differs from the original and keeps the file's length, so /ByteRange
    // and the other offsets still hold. In the date it leaves a digit a digit, so the file still
    // parses and only the digest is wrong.
    changed[at] = changed[at] == '1' ? '2' : '1';
    const std::string path = dir_.Write("changed_copy.pdf", changed);
    Finished run = RunAndCapture({"/usr/bin/pdfsig", path}, scratch_.path());
    EXPECT_EQ(run.out.find("Signature is Valid."), std::string::npos) << at << "\n" << run.out;
    // Asking for the digest mismatch by name shows that pdfsig read the signature and rejected the
    // content, rather than failing to parse the copy.
    EXPECT_NE(run.out.find("Digest Mismatch"), std::string::npos) << at << "\n" << run.out;
    EXPECT_NE(OpensslVerify(path).status, 0) << at;
  }
}

TEST_F(SigningTest, EachUnusableKeyIsRefusedBeforeDrawingAndLeavesTheEarlierReport) {
  // A copy of a good key, used with the right password, so its permissions are the only reason
  // left to refuse it.
  const std::string group_readable = dir_.Write("shared.p12", ReadFile(keys_->rsa_p12));
  ::chmod(group_readable.c_str(), 0640);
  const std::string open_password = dir_.Write("open_password.txt", "x\n");
  ::chmod(open_password.c_str(), 0644);
  const long long now = std::time(nullptr);
  // Each case sets up one reason for refusal and the log line it must give. The clock moves
  // instead of the certificates: about 20 years ahead for the expired case and two days back for
  // the one not yet valid.
  const struct Case {
    const char* name;
    std::string settings;
    const char* password;  // In the environment; null: unset.
    long long at;          // The run's clock.
    std::string message;   // A regular expression for the log line.
  } cases[] = {
      {"wrong_password", "Sign=" + keys_->rsa_p12, "not the password", now,
       "Cannot sign the report with .*rsa\\.p12: the password is wrong"},
      {"no_password", "Sign=" + keys_->rsa_p12, nullptr, now,
       "Cannot sign the report with .*rsa\\.p12: the password is wrong"},
      {"group_readable", "Sign=" + group_readable, testing_support::kTestKeyPassword, now,
       "Cannot sign the report with .*shared\\.p12: others may read it \\(permissions 0640\\)"},
      {"open_password_file", "Sign=" + keys_->rsa_p12 + "\nSignPasswordFile=" + open_password,
       nullptr, now, "Cannot sign the report with .*open_password\\.txt: others may read it"},
      {"missing", "Sign=" + dir_.File("missing.p12"), testing_support::kTestKeyPassword, now,
       "Cannot sign the report with .*missing\\.p12: No such file or directory"},
      {"expired", "Sign=" + keys_->rsa_p12, testing_support::kTestKeyPassword,
       now + 20LL * 366 * 86400,
       "Cannot sign the report with .*rsa\\.p12: the certificate has expired \\(valid until "
       "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC\\)"},
      {"not_yet_valid", "Sign=" + keys_->rsa_p12, testing_support::kTestKeyPassword,
       now - 2 * 86400,
       "Cannot sign the report with .*rsa\\.p12: the certificate is not valid yet \\(valid from "},
      {"no_signing_usage", "Sign=" + keys_->no_signing_p12, testing_support::kTestKeyPassword, now,
       "Cannot sign the report with .*nosign\\.p12: the certificate's key usage does not allow "
       "digital signatures"},
      {"key_not_matching", "Sign=" + keys_->rsa_key + "\nSignChain=" + keys_->ec_chain, nullptr,
       now, "Cannot sign the report with .*rsa\\.key: the key does not match the certificate"},
      {"pem_without_chain", "Sign=" + keys_->rsa_key, nullptr, now,
       "Cannot sign the report with .*rsa\\.key: a PEM key needs its certificate chain, named by "
       "SignChain="},
      {"not_a_key", "Sign=" + keys_->ca + "\nSignChain=" + keys_->rsa_chain, nullptr, now,
       "Cannot sign the report with .*ca\\.pem: it holds no PEM private key"},
  };
  for (const Case& c : cases) {
    // The system is shared by all the cases, so a password left by the previous one would hide the
    // effect of a null password.
    system_.environment.clear();
    if (c.password != nullptr) system_.environment["GR_SIGN_PASSWORD"] = c.password;
    system_.now = c.at;
    // Stands in for a report made earlier at the same path; a run that opened its output before
    // checking the key would destroy it.
    WriteFile(Pdf(c.name), "earlier report");
    testing_support::RunOutcome run = Make(c.name, "-fl", c.settings + "\n");
    EXPECT_EQ(run.status, -1) << c.name;
    EXPECT_TRUE(std::regex_search(run.err, std::regex(testing_support::LogLinePattern(c.message + ".*"))))
        << c.name << "\n" << run.out << run.err;
    EXPECT_EQ(ReadFile(Pdf(c.name)), "earlier report") << c.name;
    // The list is not reset between cases, so it also shows that none of the earlier refusals
    // wrote a file through the system.
    EXPECT_TRUE(system_.files_written.empty()) << c.name;
    EXPECT_EQ(run.out.find("Finished"), std::string::npos) << c.name;
    // The password is never shown.
    EXPECT_EQ((run.out + run.err).find(testing_support::kTestKeyPassword), std::string::npos)
        << c.name;
  }
}

// Without -pc the run finds everything in fixed folders under the system's root: data in tmp,
// settings in reporting/config and the result in reporting/PDF. The same key is tried with a wrong
// password and then the right one, so only the password decides which notice is sent.
TEST_F(SigningTest, OnTheInstrumentARefusedKeySendsTheFailureNotice) {
  dir_.Write("tmp/t1.csv", ReadFile(kExamples + "fit_test_log.csv"));
  dir_.Write("reporting/config/report.cfg", "Sign=" + keys_->rsa_p12 + "\n");
  system_.environment["GR_SIGN_PASSWORD"] = "wrong";
  testing_support::RunOutcome run =
      testing_support::RunReport(system_, {"generate_report", "t1.csv", "r1", "-fl"});
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(testing_support::NoticeEvents(system_), std::vector<std::string>{"pdf_fail"});
  EXPECT_FALSE(Exists(dir_.File("reporting/PDF/r1.pdf")));

  system_.environment["GR_SIGN_PASSWORD"] = testing_support::kTestKeyPassword;
  // Drops the calls recorded by the refused run, so that the comparison below sees only the second
  // run's notice.
  system_.calls.clear();
  run = testing_support::RunReport(system_, {"generate_report", "t1.csv", "r1", "-fl"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(testing_support::NoticeEvents(system_), std::vector<std::string>{"pdf_done"});
  EXPECT_EQ(PdfsigProblems(dir_.File("reporting/PDF/r1.pdf")), "");
}

}  // namespace
