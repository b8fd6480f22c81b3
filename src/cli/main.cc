// generate_report: one run of run control on the real machine.
#if !defined(_WIN32)
#include <signal.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/system.h"

int main(int argc, char** argv) {
#if !defined(_WIN32)
  // A console reader that goes away (a closed pipe) must not end the run before the save and the
  // notice: with SIGPIPE ignored, console writes fail quietly and the run goes on.
  ::signal(SIGPIPE, SIG_IGN);
#endif
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.push_back("generate_report");
  std::unique_ptr<cli::System> system = cli::MakeRealSystem("");
  int status = cli::RunGenerateReport(args, *system, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
