// The one place where run control turns its sources into text: inline text is taken as it is, a
// path is read whole through the System seam. The readers of `reporting` then parse text only.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"
#include "cli/paths.h"
#include "cli/system.h"

namespace cli {

// The text of `source`; for a path the file's bytes, or the system's error as it stands.
base::Result<std::string> ReadSource(const Source& source, System& system);

// What reading the settings gave: the console line that names the source (the path, or the whole
// inline block), the lines, and the error that stopped the reading (lines before it are kept).
struct SettingsRead {
  std::string echo;
  std::vector<std::string> lines;
  base::Status status;
};

// Reads the settings from `source` (an inline block when it holds "=", otherwise a path): an inline
// block is split at CR LF, a file into its lines of at most reporting::kMaxSettingsLine bytes.
SettingsRead ReadSettingsFile(const std::string& source, System& system);

}  // namespace cli
