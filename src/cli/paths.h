// Where a run reads its inputs and writes its PDF, derived from the command line and the mode.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/status.h"

namespace cli {

inline constexpr const char* kDataFolder = "/tmp/";
inline constexpr const char* kSubjectSigFolder = "/data/Subject_Sigs/";
inline constexpr const char* kOperatorSigFolder = "/data/Operator_Sigs/";
inline constexpr const char* kPdfFolder = "/reporting/PDF/";
inline constexpr const char* kConfigFolder = "/reporting/config";
inline constexpr const char* kConfigFile = "/report.cfg";
inline constexpr const char* kInstrumentLogo = "/reporting/Logo.png";
inline constexpr const char* kInlineDataMark = "fd:";
inline constexpr const char* kInlineSigMark = "sig:";

// One input of a run: the text itself (an inline block from the command line) or the path of the
// file that holds it. Run control reads a path through the System seam; the readers see text only.
struct Source {
  enum class Form { kInline, kPath };
  Form form = Form::kPath;
  std::string text;  // The inline text, or the path.
  // A path in a fixed folder that others may write to ("/tmp/" on the instrument): a symbolic link
  // there could lead anywhere, so it is refused instead of followed.
  bool refuses_links = false;

  bool is_inline() const { return form == Form::kInline; }
  bool operator==(const Source&) const = default;

  static Source Inline(std::string text) { return Source{Form::kInline, std::move(text), false}; }
  static Source Path(std::string path) { return Source{Form::kPath, std::move(path), false}; }
};

// Whether a path names an existing regular file; run control asks its System.
using FileTest = std::function<bool(const std::string&)>;
// The test where no file is looked at: every text is judged by its characters alone.
inline bool NoFile(const std::string&) { return false; }

// A test data or signature source as the command line gives it: text that holds a comma anywhere is
// the data itself, unless `names_file` finds an existing regular file of that name (a Windows user
// folder such as "C:\Users\Smith, John\" is common); anything else is a path.
Source DataSource(std::string text, const FileTest& names_file = NoFile);
// A settings source: text that holds "=" anywhere is an inline block, unless `names_file` finds an
// existing regular file of that name; anything else is a path.
Source SettingsSource(std::string text, const FileTest& names_file = NoFile);

// The test data source and the two signature sources.
struct Sources {
  Source data;
  Source subject_signature;
  Source operator_signature;
};

// How PC mode finds the signature folders of a data path (`tmp\sub_sigs\` and `tmp\op_sigs\`
// beside the data's `tmp\` folder). kExact: the text "\tmp\" as written, case included, as the
// desktop application names it. kWindows: the folder as Windows names it, a component "tmp" in any
// letter case between either separators, in the path made full first (`full_path`: a relative
// path, or one relative to a drive, as the system completes it), so that "D:/data/tmp/fit.csv",
// "D:\data\TMP\fit.csv" and a relative "tmp\fit.csv" all find their signatures.
struct SignatureFolders {
  enum class Match { kExact, kWindows };
  Match match = Match::kExact;
  std::function<std::string(const std::string&)> full_path;  // kWindows only; none: as given.
};
// The rule of the machine the program runs on.
#if defined(_WIN32)
inline constexpr SignatureFolders::Match kMachineSignatureFolders = SignatureFolders::Match::kWindows;
#else
inline constexpr SignatureFolders::Match kMachineSignatureFolders = SignatureFolders::Match::kExact;
#endif

// PC mode's signature path in the folder `folder` ("sub_sigs" or "op_sigs") beside the data path's
// "tmp" folder, matched as `folders` says; the data path itself when it has no such folder.
std::string SignaturePathBeside(const std::string& data_path, const std::string& folder,
                                const SignatureFolders& folders = {});

// Derives the sources from the data argument. An argument beginning with "fd:" is an inline block
// split at CR LF; it is refused when it has fewer parts than the mode uses. Fixed folders of
// embedded mode are prefixed with `root`, and their paths refuse symbolic links.
// The parts of an inline block are judged by their characters alone; `names_file` serves the paths
// derived from a data argument that is no inline block, and `folders` finds PC mode's signatures.
base::Result<Sources> DeriveSources(const std::string& data_arg, bool pc_mode,
                                    const std::string& root, const FileTest& names_file = NoFile,
                                    const SignatureFolders& folders = {});

// Embedded mode takes plain file names, not paths: a name must name a file right in its fixed
// folder. A name holding a ".." component, a "/" or a byte below 0x20 is refused, and so is an empty
// output name (a data name is also its signatures' name). The error quotes the name, its control
// bytes written as "\xNN" so that it stays one log line.
base::Status CheckOutputName(const std::string& name);
base::Status CheckDataName(const std::string& name);

// The logo of the calibration summary: on the instrument always its own fixed logo under `root`,
// never the one the settings name; in PC mode the settings' logo.
std::string CalibrationLogoPath(const std::string& settings_logo, bool pc_mode,
                                const std::string& root);

// The PDF's path: in PC mode the argument with ".pdf" ensured (exact case), in embedded mode the
// PDF folder under `root`, the argument and ".pdf" always appended.
std::string DeriveOutputPath(const std::string& output_arg, bool pc_mode, const std::string& root);

}  // namespace cli
