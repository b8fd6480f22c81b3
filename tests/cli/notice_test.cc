#include "cli/notice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/fake_system.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using cli_testing::FakeSystem;
using testing_support::TempDir;

TEST(NoticeTest, SendsTheEventWordToTheSignallingProgramUnderTheRoot) {
  FakeSystem system("/R");
  std::ostringstream out;
  SendCompleteNotice(system, out);
  SendFailureNotice(system, out);
  ASSERT_EQ(system.calls.size(), 2u);
  EXPECT_EQ(system.calls[0].program, "/R/linux-obj/bin/ostrel");
  EXPECT_EQ(system.calls[0].args,
            (std::vector<std::string>{"Keltro_frontend", "no_target", "pdf_done"}));
  EXPECT_EQ(system.calls[1].args,
            (std::vector<std::string>{"Keltro_frontend", "no_target", "pdf_fail"}));
  EXPECT_EQ(out.str(), "");
}

TEST(NoticeTest, PrintsAFailureAsOneLineAndGoesOn) {
  FakeSystem system("");
  system.program_result = "exit status 2";
  std::ostringstream out;
  SendFailureNotice(system, out);
  EXPECT_EQ(system.calls.at(0).program, "/linux-obj/bin/ostrel");
  EXPECT_EQ(out.str(), "exit status 2\n");
}

// The real machine seam running small shell scripts placed where the signalling program belongs.
class RealNoticeTest : public ::testing::Test {
 protected:
  void InstallProgram(const std::string& script) {
    std::string path = temp_.Write("linux-obj/bin/ostrel", "#!/bin/sh\n" + script);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  }
  std::string Send(bool done) {
    std::unique_ptr<System> system = MakeRealSystem(temp_.path());
    std::ostringstream out;
    if (done) {
      SendCompleteNotice(*system, out);
    } else {
      SendFailureNotice(*system, out);
    }
    return out.str();
  }

  TempDir temp_;
};

TEST_F(RealNoticeTest, PassesExactlyTheThreeArguments) {
  InstallProgram("printf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"\n");
  EXPECT_EQ(Send(true), "");
  std::ifstream args(temp_.File("linux-obj/bin/args"));
  std::string text((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "3|Keltro_frontend|no_target|pdf_done|");
}

TEST_F(RealNoticeTest, ReportsANonZeroExitStatus) {
  InstallProgram("exit 3\n");
  EXPECT_EQ(Send(false), "exit status 3\n");
}

TEST_F(RealNoticeTest, ReportsAnEndBySignal) {
  InstallProgram("kill -9 $$\n");
  EXPECT_EQ(Send(false), "signal: killed by signal 9\n");
}

TEST_F(RealNoticeTest, ReportsAMissingProgram) {
  EXPECT_EQ(Send(false),
            "start " + temp_.path() + "/linux-obj/bin/ostrel: No such file or directory\n");
}

TEST_F(RealNoticeTest, TheProgramsOutputLeavesNoTrace) {
  InstallProgram("echo to-stdout\necho to-stderr >&2\ncat\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string printed = Send(true);
  std::string stdout_text = testing::internal::GetCapturedStdout();
  std::string stderr_text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "");
  EXPECT_EQ(stdout_text, "");
  EXPECT_EQ(stderr_text, "");
}

}  // namespace
}  // namespace cli
