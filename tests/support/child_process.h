// Runs a program as a child process and captures what it prints, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct Finished {
  int status = -1;  // The exit status, or -1 when the program did not exit normally.
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] an absolute path) in `cwd` (empty: the test's own), with standard input on the
// null device and both outputs captured through files in `scratch_folder`, and waits for it.
Finished RunAndCapture(const std::vector<std::string>& argv, const std::string& scratch_folder,
                       const std::string& cwd = "");

}  // namespace testing_support
