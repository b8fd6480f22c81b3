// Windows only: the process's arguments as the system holds them, in UTF-8. The narrow arguments the
// C runtime hands to main are in the ANSI code page, where a name such as "Łukasz" has no spelling.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The wide command line (GetCommandLineW) split as the C runtime splits arguments
// (CommandLineToArgvW), each argument in UTF-8; argument 0 is the program as it was started.
std::vector<std::string> WideCommandLineArguments();

}  // namespace cli
