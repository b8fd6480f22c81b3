// Reader tests take their inputs the way run control does: an argument is inline text or names a
// file, and a file is read whole through the real machine seam before a reader parses the text.
#pragma once

#include <cstdint>
#include <string>

#include "base/status.h"
#include "reporting/table.h"

namespace testing_support {

// The text of a test data or signature argument: itself when it holds a comma, otherwise the bytes
// of the file it names (a regular file of at most `max_bytes`, the test data's limit unless given).
base::Result<std::string> ReadDataArgument(const std::string& argument,
                                           uint64_t max_bytes = reporting::kMaxDataBytes);

}  // namespace testing_support
