// Inputs handled safely by run control, in-process with the fixed folders under a temporary root:
// names that would leave their folders, inputs that are no regular files, and signatures too long
// to draw whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "cli/run.h"
#include "reporting/signatures.h"
#include "support/fake_system.h"
#include "fault_support.h"
#include "support/sample_data.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using cli_testing::FakeSystem;
using fault_testing::ExpectSoundPdf;
using fault_testing::FolderEntries;
using testing_support::kCalibration;
using testing_support::kFitLog;
using testing_support::kFitReport;
using testing_support::TempDir;
using Names = std::vector<std::string>;

const std::string kLogo = GR_SOURCE_DIR "/examples/logo.png";
const std::string kStamp = R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )";

std::string Escaped(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// `err` is exactly these log lines, each a pattern.
void ExpectLogLines(const std::string& err, const std::vector<std::string>& patterns) {
  std::string all;
  for (const std::string& pattern : patterns) all += kStamp + pattern + "\n";
  EXPECT_TRUE(std::regex_match(err, std::regex(all))) << err;
}

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

class InputSafetyTest : public ::testing::Test {
 protected:
  InputSafetyTest() : system_(temp_.path()) {
    temp_.Write("reporting/config/report.cfg", "Line1=Acme Ltd\nLogo=" + kLogo + "\n");
    std::filesystem::copy_file(kLogo, Root() + "/reporting/Logo.png");
    temp_.Write("tmp/log.csv", kFitLog);
    temp_.Write("tmp/t1.csv", kFitReport);
    temp_.Write("tmp/cal.csv", kCalibration);
  }

  Outcome Run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.status = RunGenerateReport(args, system_, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
  }
  Names Notices() const {
    Names events;
    for (const cli_testing::ProgramCall& call : system_.calls) events.push_back(call.args.back());
    return events;
  }
  std::string Root() const { return temp_.path(); }
  void MakeFifo(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(temp_.File(name)).parent_path());
    ASSERT_EQ(::mkfifo(temp_.File(name).c_str(), 0600), 0);
  }

  TempDir temp_;
  FakeSystem system_;
};

// An output name is a plain file name: a "/" would write a hidden ".pdf" or follow a link out of the
// PDF folder, and a line end would forge a log line (the log shows it escaped).
TEST_F(InputSafetyTest, OutputNamesThatAreNoPlainFileNamesAreRefused) {
  std::filesystem::create_directories(Root() + "/elsewhere");
  std::filesystem::create_directories(Root() + "/reporting/PDF");
  std::filesystem::create_directory_symlink(Root() + "/elsewhere", Root() + "/reporting/PDF/link");
  struct Case {
    std::string name;
    std::string shown;  // As the log line quotes it.
  };
  const std::vector<Case> cases = {
      {"../r1", "../r1"},   {"", ""},         {"a/../../r1", "a/../../r1"},
      {"sub/", "sub/"},     {"/", "/"},       {"link/x", "link/x"},
      {"r1\n2026/12/16 14:07:09 forged", "r1\\x0A2026/12/16 14:07:09 forged"},
      {"r\x01", "r\\x01"}, {"tab\there", "tab\\x09here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    system_.calls.clear();
    Outcome outcome = Run({"gr", "log.csv", c.name, "-fl"});
    EXPECT_EQ(outcome.status, -1);
    ExpectLogLines(outcome.err, {"output name \"" + Escaped(c.shown) + "\" refused: .*"});
    EXPECT_EQ(Notices(), Names{"pdf_fail"});
    EXPECT_EQ(FolderEntries(Root() + "/reporting"), (Names{"Logo.png", "PDF", "config"}));
    EXPECT_EQ(FolderEntries(Root() + "/reporting/PDF"), Names{"link"});
    EXPECT_EQ(FolderEntries(Root() + "/elsewhere"), Names{});
  }
}

// A data name is a plain file name too (its signatures carry it); a refused one is unusable data.
TEST_F(InputSafetyTest, DataNamesThatAreNoPlainFileNamesAreRefusedLikeUnreadableData) {
  temp_.Write("log.csv", kFitLog);  // What "../log.csv" would reach.
  temp_.Write("tmp/sub/log.csv", kFitLog);
  struct Case {
    std::string name;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"../log.csv", R"(data name "\.\./log\.csv" refused: it holds a "\.\." component)"},
      {"sub/log.csv", R"(data name "sub/log\.csv" refused: it holds a "/")"},
      {"log.csv\n", R"(data name "log\.csv\\x0A" refused: it holds the control character 0x0A)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    system_.calls.clear();
    Outcome outcome = Run({"gr", c.name, "r1", "-fl"});
    EXPECT_EQ(outcome.status, 1);
    ExpectLogLines(outcome.err, {c.message});
    EXPECT_EQ(Notices(), Names{"pdf_fail"});
  }

  temp_.Write("t1.csv", kFitReport);
  system_.calls.clear();
  Outcome outcome = Run({"gr", "../t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.out.ends_with("\nFit Report Started\n<nil>\n")) << outcome.out;
  ExpectLogLines(outcome.err, {R"(data name "\.\./t1\.csv" refused: .*)"});
  EXPECT_EQ(Notices(), Names{"pdf_fail"});
  EXPECT_FALSE(std::filesystem::exists(Root() + "/reporting/PDF"));
}

// A FIFO that nobody writes, a device or a folder as test data ends the run at once.
TEST_F(InputSafetyTest, DataThatIsNoRegularFileIsRefusedAtOnce) {
  MakeFifo("tmp/fifo.csv");
  std::filesystem::create_directories(Root() + "/tmp/folder.csv");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"gr", "fifo.csv", "r1", "-fl"},
       "read " + Escaped(Root()) + "/tmp/fifo\\.csv: not a regular file \\(a named pipe\\)"},
      {{"gr", "folder.csv", "r1", "-cs"}, "read " + Escaped(Root()) + "/tmp/folder\\.csv: Is a directory"},
      {{"gr", "/dev/zero", temp_.File("r1"), "-fl", "-pc", "Logo=" + kLogo},
       "read /dev/zero: not a regular file \\(a character device\\)"},
  };
  for (const Case& c : cases) {
    Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, 1);
    ExpectLogLines(outcome.err, {c.error});
  }
}

// A logo that is a device fails the save with its reason; a signature or settings path that is a
// FIFO is said in the log and passed over like an unreadable one.
TEST_F(InputSafetyTest, OtherInputsThatAreNoRegularFilesAreRefusedWithAMessage) {
  Outcome logo = Run({"gr", temp_.File("tmp/cal.csv"), temp_.File("c1"), "-cs", "-pc",
                      "Logo=/dev/zero"});
  EXPECT_EQ(logo.status, -1);
  ExpectLogLines(logo.err,
                 {"Cannot save PDF: read /dev/zero: not a regular file \\(a character device\\)"});

  MakeFifo("data/Subject_Sigs/t1.csv");
  Outcome signature = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(signature.status, 0) << signature.err;
  ExpectLogLines(signature.err, {"read " + Escaped(Root()) +
                                 "/data/Subject_Sigs/t1\\.csv: not a regular file \\(a named pipe\\)"});
  ExpectSoundPdf(Root() + "/reporting/PDF/r1.pdf");

  std::filesystem::remove(Root() + "/reporting/config/report.cfg");
  MakeFifo("reporting/config/report.cfg");
  Outcome settings = Run({"gr", "cal.csv", "c2", "-cs"});
  EXPECT_EQ(settings.status, 0) << settings.err;
  ExpectLogLines(settings.err, {"cannot read the settings file " + Escaped(Root()) +
                                "/reporting/config/report\\.cfg: not a regular file \\(a named pipe\\)"});
}

// A signature longer than the drawing takes is thinned, with a log line saying so.
TEST_F(InputSafetyTest, LongSignaturesAreThinnedWithALogLine) {
  std::string points;
  for (int i = 1; i <= 60'000; ++i) points += std::to_string(i % 500 + 1) + ",10\n";
  temp_.Write("data/Subject_Sigs/t1.csv", points);
  temp_.Write("data/Operator_Sigs/t1.csv", "1,1\n2,2\n");
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  ExpectLogLines(outcome.err, {"the subject's signature has 60000 points, thinned evenly to 50000 "
                               "for drawing"});
  ExpectSoundPdf(Root() + "/reporting/PDF/r1.pdf");
}

// On the instrument "/tmp/" is open to every user: a data name there that is a symbolic link is
// refused like unreadable data, and a signature name that is one is passed over with a log line.
// Neither target is opened: the data it leads to would make a report, and the signature a drawing.
TEST_F(InputSafetyTest, FixedFolderNamesThatAreSymbolicLinksAreRefusedUnfollowed) {
  const std::string log_elsewhere = temp_.Write("elsewhere/log.csv", kFitLog);
  std::filesystem::create_symlink(log_elsewhere, Root() + "/tmp/linked.csv");
  Outcome data = Run({"gr", "linked.csv", "r1", "-fl"});
  EXPECT_EQ(data.status, 1);
  ExpectLogLines(data.err, {"read " + Escaped(Root()) + "/tmp/linked\\.csv: not a regular file "
                            "\\(a symbolic link, which is not followed\\)"});
  EXPECT_EQ(Notices(), Names{"pdf_fail"});
  EXPECT_FALSE(std::filesystem::exists(Root() + "/reporting/PDF/r1.pdf"));

  const std::string signature_elsewhere = temp_.Write("elsewhere/sig.csv", "1,1\n2,2\n");
  std::filesystem::create_directories(Root() + "/data/Subject_Sigs");
  std::filesystem::create_symlink(signature_elsewhere, Root() + "/data/Subject_Sigs/t1.csv");
  temp_.Write("data/Operator_Sigs/t1.csv", "1,1\n2,2\n");
  Outcome signature = Run({"gr", "t1.csv", "r2", "-ifr"});
  EXPECT_EQ(signature.status, 0) << signature.err;
  ExpectLogLines(signature.err, {"read " + Escaped(Root()) + "/data/Subject_Sigs/t1\\.csv: not a "
                                 "regular file \\(a symbolic link, which is not followed\\)"});
  ExpectSoundPdf(Root() + "/reporting/PDF/r2.pdf");
}

// A signature file of more lines than the limit is passed over, and the log names the file.
TEST_F(InputSafetyTest, ASignatureOverTheLineLimitIsNamedInTheLog) {
  temp_.Write("data/Subject_Sigs/t1.csv", std::string(reporting::kMaxSignatureLines + 1, '\n'));
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  ExpectLogLines(outcome.err, {"read " + Escaped(Root()) + "/data/Subject_Sigs/t1\\.csv: the "
                               "signature has 10000001 lines, more than the limit of 10000000"});
  ExpectSoundPdf(Root() + "/reporting/PDF/r1.pdf");
}

// A data path in a folder whose name holds a comma, and a settings file whose name holds "=", are
// read as the files they name.
TEST_F(InputSafetyTest, PathsHoldingCommasOrEqualsSignsThatNameFilesAreRead) {
  const std::string data = temp_.Write("Smith, John/log.csv", kFitLog);
  const std::string settings = temp_.Write("a=b/report.cfg", "Logo=" + kLogo + "\n");
  Outcome outcome = Run({"gr", data, temp_.File("l1"), "-fl", "-pc", settings});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(system_.files_read, (Names{settings, data, kLogo}));
  ExpectSoundPdf(temp_.File("l1.pdf"));
}

}  // namespace
}  // namespace cli
