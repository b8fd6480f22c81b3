// generate_report: one run of run control on the real machine.
#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/system.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (args.empty()) args.push_back("generate_report");
  std::unique_ptr<cli::System> system = cli::MakeRealSystem("");
  int status = cli::RunGenerateReport(args, *system, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
