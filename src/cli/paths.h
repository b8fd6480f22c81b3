// Where a run reads its inputs and writes its PDF, derived from the command line and the mode.
#pragma once

#include <string>

#include "base/status.h"

namespace cli {

inline constexpr const char* kDataFolder = "/tmp/";
inline constexpr const char* kSubjectSigFolder = "/data/Subject_Sigs/";
inline constexpr const char* kOperatorSigFolder = "/data/Operator_Sigs/";
inline constexpr const char* kPdfFolder = "/reporting/PDF/";
inline constexpr const char* kConfigFolder = "/reporting/config";
inline constexpr const char* kConfigFile = "/report.cfg";
inline constexpr const char* kInlineDataMark = "fd:";
inline constexpr const char* kInlineSigMark = "sig:";

// The test data source and the two signature sources: each a path or inline text.
struct Sources {
  std::string inputpath;
  std::string subsigpath;
  std::string opsigpath;
};

// Derives the sources from the data argument. An argument beginning with "fd:" is an inline block
// split at CR LF; it is refused when it has fewer parts than the mode uses. Fixed folders of
// embedded mode are prefixed with `root`.
base::Result<Sources> DeriveSources(const std::string& data_arg, bool ispc,
                                    const std::string& root);

// The PDF's path: in PC mode the argument with ".pdf" ensured (exact case), in embedded mode the
// PDF folder under `root`, the argument and ".pdf" always appended.
std::string DeriveOutputPath(const std::string& output_arg, bool ispc, const std::string& root);

}  // namespace cli
