// Run control: one pass from the command line to a saved PDF and an exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/system.h"
#include "version.h"

namespace cli {

// The version line names build_info::kVersion (version.h, generated from the project version).

// Runs generate_report with `args` (argument 0 first). Console lines go to `out`, log lines to
// `err`. Returns the exit status: 0 saved, 1 unreadable test data, -1 usage, unknown switch, failed
// save or memory running out.
int RunGenerateReport(const std::vector<std::string>& args, System& system, std::ostream& out,
                      std::ostream& err);

}  // namespace cli
