// Reader tests take their inputs the way run control does: an argument is inline text or names a
// file, and a file is read whole through the real machine seam before a reader parses the text.
#pragma once

#include <string>

#include "base/status.h"

namespace testing_support {

// The text of a test data or signature argument: itself when it holds a comma, otherwise the bytes
// of the file it names.
base::Result<std::string> ReadDataArgument(const std::string& argument);

}  // namespace testing_support
