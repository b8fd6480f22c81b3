// generate_report: one run of run control on the real machine.
#if defined(_WIN32)
#include "cli/windows_command_line.h"
#include "cli/windows_console.h"
#else
#include <signal.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/system.h"

#if defined(_WIN32)
// The arguments as the system holds them (wide text, whatever the ANSI code page), and console
// lines that show every letter.
int main() {
  std::vector<std::string> args = cli::WideCommandLineArguments();
  if (args.empty()) args.push_back("generate_report");
  std::unique_ptr<cli::System> system = cli::MakeRealSystem("");
  cli::StandardStreams streams;
  int status = cli::RunGenerateReport(args, *system, streams.out(), streams.err());
  streams.out().flush();
  streams.err().flush();
  return status;
}
#else
int main(int argc, char** argv) {
  // A console reader that goes away (a closed pipe) must not end the run before the save and the
  // notice: with SIGPIPE ignored, console writes fail quietly and the run goes on.
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.push_back("generate_report");
  std::unique_ptr<cli::System> system = cli::MakeRealSystem("");
  int status = cli::RunGenerateReport(args, *system, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
#endif
