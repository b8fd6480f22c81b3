#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  std::cout << "Version: " << cli::kVersion << "\n\n";
  return 0;
}
