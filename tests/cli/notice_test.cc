/*
 * Checks how the end of a run is announced to the signalling program, at two levels. Against a
 * fake system, the tests read back the recorded call: program path, arguments and time limit.
 * Against the real system, they put a shell script at the program's place under a temporary root,
 * send a notice and compare what was printed. Nothing is printed on success, and a failed call
 * gives one line.
 */
#include "cli/notice.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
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
  // Neither call above names a limit, so this pins the default of ten seconds for both.
  for (const cli_testing::ProgramCall& call : system.calls) {
    EXPECT_EQ(call.time_limit, std::chrono::seconds(10));
  }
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
    // The script is started directly, so it needs the execute permission. A failed assertion here
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  }
  std::string Send(bool done, std::chrono::milliseconds time_limit = kNoticeTimeLimit) {
    std::unique_ptr<System> system = MakeRealSystem(temp_.path());
    std::ostringstream out;
    if (done) {
      SendCompleteNotice(*system, out, time_limit);
    } else {
      SendFailureNotice(*system, out, time_limit);
    }
    return out.str();
  }

  TempDir temp_;
};

TEST_F(RealNoticeTest, PassesExactlyTheThreeArguments) {
  // printf repeats its format for each argument, so the count comes first and a bar closes every
  // value. An argument split or joined on the way would change the text.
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

// A program that never ends is ended when its time is up, with one line naming it; the notice
// returns, and the program is gone.
TEST_F(RealNoticeTest, EndsAProgramThatHangsWithOneLineNamingIt) {
  // exec puts sleep in the shell's own process, so the id written beforehand is that of the
  // program still running when time is up.
  InstallProgram("echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 600\n");
  EXPECT_EQ(Send(true, std::chrono::milliseconds(500)),
            temp_.path() + "/linux-obj/bin/ostrel did not end within 500 milliseconds and was "
                           "stopped\n");
  // (On a machine too busy to start the script in that time, it ended before writing its id.)
  std::ifstream pid_file(temp_.File("linux-obj/bin/pid"));
  pid_t pid = 0;
  if (pid_file >> pid) {
    // Signal 0 delivers nothing and only asks whether the process exists. ESRCH also means it was
    // waited for, since an ended process not yet collected would still be found.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
  }
}

TEST_F(RealNoticeTest, ReportsAMissingProgram) {
  EXPECT_EQ(Send(false),
            "start " + temp_.path() + "/linux-obj/bin/ostrel: No such file or directory\n");
}

TEST_F(RealNoticeTest, TheProgramsOutputLeavesNoTrace) {
  // cat ends only when its input does, so an input left open would hold the script until the time
  // limit and show up in the printed text.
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
