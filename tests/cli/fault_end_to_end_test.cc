// Faults that only the real binary meets in full: a disk that fills up while the PDF is written,
// and an output folder that cannot be written even by root. Each is made inside a private mount
// namespace (a small tmpfs, a read-only bind mount) that vanishes with the run; where such
// namespaces are not permitted the tests are skipped.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "fault_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using fault_testing::FolderEntries;
using fault_testing::kEarlierPdf;
using fault_testing::ReadText;
using testing_support::Finished;
using testing_support::TempDir;
using Names = std::vector<std::string>;

const std::string kBinary = GR_BINARY_DIR "/generate_report";
const std::string kExamples = GR_SOURCE_DIR "/examples";

// Exit status of a script whose mount was refused: the environment cannot express the fault.
constexpr int kMountRefused = 77;

class FaultEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("unshare -m --propagation private true 2>/dev/null") != 0) {
      GTEST_SKIP() << "private mount namespaces are not permitted here";
    }
  }

  // Runs the shell `script` in a private mount namespace with "$1" the output folder and the rest
  // of its arguments the generate_report command line; its outputs are captured.
  Finished RunInNamespace(const std::string& script, const std::vector<std::string>& command) {
    std::vector<std::string> argv = {"/usr/bin/unshare", "-m", "--propagation", "private",
                                     "/bin/sh", "-c", script, "sh", Folder(), kBinary};
    argv.insert(argv.end(), command.begin(), command.end());
    return testing_support::RunAndCapture(argv, temp_.path());
  }

  // A PC-mode fit report of the examples into Folder()/r1.pdf, its data and signatures given
  // inline. (Unlike the list reports, it makes no "/reporting/PDF/" folder on the machine: the
  // namespaces here isolate mounts, not folders.)
  std::vector<std::string> FitReportInto() const {
    const std::string data = WholeFile(kExamples + "/fit_report.csv");
    const size_t first_end = data.find('\n');
    const std::string block = "fd:" + data.substr(0, first_end) + "\r\n" +
                              data.substr(first_end + 1) + "\r\nsig:" +
                              WholeFile(kExamples + "/subject_signature.txt") +
                              "\r\nsig:" +
                              WholeFile(kExamples + "/operator_signature.txt");
    return {block, Folder() + "/r1", "-ifr", "-pc", "Logo=" + kExamples + "/logo.png"};
  }

  std::string Folder() const { return temp_.File("out"); }

  static void ExpectFailedSave(const Finished& run, const std::string& message_pattern) {
    EXPECT_EQ(run.status, 255) << run.err;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )"
                                                     "Cannot save PDF: " +
                                                     message_pattern + "\n")))
        << run.err;
    EXPECT_EQ(run.out.find("Finished"), std::string::npos) << run.out;
  }

  TempDir temp_;
};

TEST_F(FaultEndToEndTest, ADiskThatFillsUpDuringTheSaveKeepsTheEarlierPdf) {
  // The tmpfs holds two pages of 4 KiB: one for the earlier PDF, one for the start of the new one
  // (the logo alone is larger). Its content vanishes with the namespace, so the script reports what
  // the folder held after the run into the test's own folder.
  const std::string earlier = temp_.Write("earlier.pdf", kEarlierPdf);
  const std::string script = "mount -t tmpfs -o size=8k tmpfs \"$1\" || exit " +
                             std::to_string(kMountRefused) + "\ncp '" + earlier +
                             "' \"$1/r1.pdf\"\n"
                             "dir=$1; shift\n"
                             "\"$@\"; status=$?\n"
                             "ls -A \"$dir\" > '" + temp_.File("entries") + "'\n"
                             "cp \"$dir/r1.pdf\" '" + temp_.File("kept.pdf") + "'\n"
                             "exit $status\n";
  std::filesystem::create_directories(Folder());
  Finished run = RunInNamespace(script, FitReportInto());
  if (run.status == kMountRefused) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  ExpectFailedSave(run, "write .*/out/r1\\.pdf: No space left on device");
  EXPECT_EQ(ReadText(temp_.File("entries")), "r1.pdf\n");
  EXPECT_EQ(ReadText(temp_.File("kept.pdf")), kEarlierPdf);
}

TEST_F(FaultEndToEndTest, AReadOnlyOutputFolderKeepsTheEarlierPdf) {
  temp_.Write("out/r1.pdf", kEarlierPdf);
  const std::string script = "mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" || exit " +
                             std::to_string(kMountRefused) + "\nshift\nexec \"$@\"\n";
  Finished run = RunInNamespace(script, FitReportInto());
  if (run.status == kMountRefused) GTEST_SKIP() << "bind mounts are not permitted here";
  ExpectFailedSave(run, "open .*/out/r1\\.pdf: Read-only file system");
  EXPECT_EQ(ReadText(Folder() + "/r1.pdf"), kEarlierPdf);
  EXPECT_EQ(FolderEntries(Folder()), Names{"r1.pdf"});
}

// The same runs with room to write save the PDF, so the faults above are what made them fail.
TEST_F(FaultEndToEndTest, WithRoomToWriteTheSameRunSaves) {
  temp_.Write("out/r1.pdf", kEarlierPdf);
  Finished run = RunInNamespace("shift\nexec \"$@\"\n", FitReportInto());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("Finished Individual Fit Report\n")) << run.out;
  fault_testing::ExpectSoundPdf(Folder() + "/r1.pdf");
  EXPECT_EQ(FolderEntries(Folder()), Names{"r1.pdf"});
}

// A console reader that has gone away (its end of the pipe closed) must not end the run: the
// messages are lost, the PDF is saved and the exit status is that of the run.
TEST(ConsoleFaultTest, AClosedConsolePipeDoesNotEndTheRun) {
  TempDir temp;
  int console[2];
  ASSERT_EQ(::pipe(console), 0);
  ::close(console[0]);
  const std::string output = temp.File("r1");
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(console[1], 1);
    ::dup2(console[1], 2);
    ::signal(SIGPIPE, SIG_DFL);  // As a shell starts it, whatever the test runner does.
    ::execl(kBinary.c_str(), kBinary.c_str(), (kExamples + "/fit_report.csv").c_str(),
            output.c_str(), "-ifr", "-pc", ("Logo=" + kExamples + "/logo.png").c_str(), nullptr);
    ::_exit(127);
  }
  ::close(console[1]);
  int wait_status = 0;
  ASSERT_EQ(::waitpid(pid, &wait_status, 0), pid);
  ASSERT_TRUE(WIFEXITED(wait_status)) << "ended by signal " << WTERMSIG(wait_status);
  EXPECT_EQ(WEXITSTATUS(wait_status), 0);
  fault_testing::ExpectSoundPdf(output + ".pdf");
}

// Data that needs more memory than the process may have (a 60 MB field under a 60 MB address space
// limit; data of many small fields would meet the field limits first) ends the run with a message
// and status 255, not an abort. A sanitized program reserves far more address space than any limit
// leaves, so this runs in plain builds only.
TEST(MemoryFaultTest, DataNeedingMoreMemoryThanAllowedFailsClearly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitized program cannot run under an address space limit";
#endif
  TempDir temp;
  const std::string data = temp.Write(
      "long_field.csv", "Date,Time,Subject,Respirator,Protocol,Size,Fit Factor,Operator,Result\n" +
                            std::string(60'000'000, 'x') + ",,,,,,,,\n");
  temp.Write("out/r1.pdf", kEarlierPdf);
  const std::string command = "ulimit -v 60000 && exec '" + kBinary + "' '" + data + "' '" +
                              temp.File("out/r1") + "' -fl -pc 'Logo=" + kExamples +
                              "/logo.png' >'" + temp.File("stdout.txt") + "' 2>'" +
                              temp.File("stderr.txt") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 255);
  const std::string err = ReadText(temp.File("stderr.txt"));
  EXPECT_TRUE(std::regex_match(
      err, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} Cannot make PDF: out of memory\n)")))
      << err;
  EXPECT_EQ(ReadText(temp.File("out/r1.pdf")), kEarlierPdf);
  EXPECT_EQ(FolderEntries(temp.File("out")), Names{"r1.pdf"});
}

}  // namespace
