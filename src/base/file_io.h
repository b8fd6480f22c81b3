// Whole-file reading and atomic file replacement, the two disk operations every layer shares.
#pragma once

#include <string>

#include "base/status.h"

namespace base {

// Reads the whole file at `path` as bytes. The error text names the operation and the path, then the
// system's reason, e.g. "open /tmp/t1.csv: No such file or directory".
Result<std::string> ReadFileBytes(const std::string& path);

// Writes `bytes` to `path` atomically: the data goes to a temporary file beside the target, is flushed
// to disk and then renamed over the target. On any failure the temporary file is removed, an existing
// target is left untouched, and the error is returned.
Status WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace base
