/*
 * Runs the report command in-process with string streams for its output, and helps tests check log
 * lines and recorded program calls.
 */
#include "support/run_harness.h"

#include <sstream>

#include "cli/run.h"

namespace testing_support {

RunOutcome RunReport(cli::System& system, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  RunOutcome outcome;
  outcome.status = cli::RunGenerateReport(args, system, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// The message is inserted as a regular expression, so literal metacharacters in it need escaping.
std::string LogLinePattern(const std::string& message_pattern) {
  return R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )" + message_pattern + "\n";
}

std::vector<std::string> NoticeEvents(const cli_testing::FakeSystem& system) {
  std::vector<std::string> events;
  for (const cli_testing::ProgramCall& call : system.calls) {
    // A call without exactly three arguments still yields an entry.
    events.push_back(call.args.size() == 3 ? call.args[2] : "?");
  }
  return events;
}

}  // namespace testing_support
