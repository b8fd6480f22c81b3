/*
 * Fetches a test's data argument through the command line's own source reader, making a real
 * system for each call.
 */
#include "support/read_source.h"

#include <memory>

#include "cli/inputs.h"
#include "cli/paths.h"
#include "cli/system.h"

namespace testing_support {

base::Result<std::string> ReadDataArgument(const std::string& argument, uint64_t max_bytes) {
  std::unique_ptr<cli::System> system = cli::MakeRealSystem("");
  return cli::ReadSource(cli::DataSource(argument), max_bytes, *system);
}

}  // namespace testing_support
