// The harness of the run-control tests: run control driven in-process on a FakeSystem whose fixed
// folders lie under a fresh temporary root, with what it printed and returned.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/system.h"
#include "support/fake_system.h"
#include "support/temp_dir.h"

namespace testing_support {

// What one run printed and returned.
struct RunOutcome {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs generate_report with `args` (argument 0 first) on `system`.
RunOutcome RunReport(cli::System& system, const std::vector<std::string>& args);

// A regular expression for one log line: the date and time stamp, then `message_pattern`.
std::string LogLinePattern(const std::string& message_pattern);

// The event word of every notice `system` was asked to send, in order.
std::vector<std::string> NoticeEvents(const cli_testing::FakeSystem& system);

// Each test gets a fresh root for the fixed folders and a FakeSystem on it.
class RunControlTest : public ::testing::Test {
 protected:
  RunControlTest() : system_(temp_.path()) {}

  RunOutcome Run(const std::vector<std::string>& args) { return RunReport(system_, args); }
  std::string Root() const { return temp_.path(); }

  TempDir temp_;
  cli_testing::FakeSystem system_;
};

}  // namespace testing_support
