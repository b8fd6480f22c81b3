#include "cli/paths.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "base/ascii.h"

namespace cli {
namespace {

std::vector<std::string> SplitAtCrLf(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string RemoveAll(const std::string& text, const std::string& mark) {
  return ReplaceAll(text, mark, "");
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

base::Result<Sources> InlineSources(const std::string& block, bool pc_mode) {
  std::vector<std::string> parts = SplitAtCrLf(block);
  const size_t needed = pc_mode ? 4 : 2;
  if (parts.size() < needed) {
    return base::Status::Error("inline data block has " + std::to_string(parts.size()) +
                               (parts.size() == 1 ? " part, " : " parts, ") +
                               (pc_mode ? "PC mode" : "embedded mode") + " needs " +
                               std::to_string(needed));
  }
  std::string data = RemoveAll(parts[0], kInlineDataMark);
  if (pc_mode) {
    // The second part goes on unchanged: it carries the rest of the rows, separated by LF alone.
    data += "\r\n" + parts[1];
    return Sources{DataSource(std::move(data)), DataSource(RemoveAll(parts[2], kInlineSigMark)),
                   DataSource(RemoveAll(parts[3], kInlineSigMark))};
  }
  // The one signature part serves as subject's and operator's signature alike.
  Source signature = DataSource(RemoveAll(parts[1], kInlineSigMark));
  return Sources{DataSource(std::move(data)), signature, signature};
}

// Whether a component of `name` (between separators) is "..". On Windows a backslash separates too.
bool HasParentComponent(const std::string& name) {
#ifdef _WIN32
  constexpr const char* kSeparators = "/\\";
#else
  constexpr const char* kSeparators = "/";
#endif
  size_t start = 0;
  for (;;) {
    size_t end = name.find_first_of(kSeparators, start);
    if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) {
      return true;
    }
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// The name as the log shows it: a byte below 0x20 written as "\xNN", so that a line end in a name
// cannot start a log line of its own.
std::string Printable(const std::string& name) {
  std::string shown;
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20) {
      shown.push_back(c);
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    shown += escaped;
  }
  return shown;
}

base::Status RefusedName(const char* what, const std::string& name, const std::string& why) {
  return base::Status::Error(std::string(what) + " name \"" + Printable(name) + "\" refused: " + why);
}

// Why `name` is no plain file name of a fixed folder, or empty when it is one: a ".." component or
// a "/" would reach another folder (or through a link out of this one), and a control character
// has no place in a file name.
std::string NotAPlainName(const std::string& name) {
  if (HasParentComponent(name)) return "it holds a \"..\" component";
  if (name.find('/') != std::string::npos) return "it holds a \"/\"";
  for (char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      char why[48];
      std::snprintf(why, sizeof why, "it holds the control character 0x%02X", byte);
      return why;
    }
  }
  return "";
}

// A path of the instrument's fixed folders is read without following a link at the file's name.
Source InFixedFolder(Source source) {
  source.refuses_links = !source.is_inline();
  return source;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether `path` holds the component "tmp" (any letter case) at `at`, between separators.
bool IsTmpComponentAt(const std::string& path, size_t at) {
  constexpr size_t kLength = 5;  // Separator, "tmp", separator.
  if (at + kLength > path.size() || !IsSeparator(path[at]) || !IsSeparator(path[at + 4])) {
    return false;
  }
  return base::EqualsIgnoringAsciiCase(std::string_view(path).substr(at + 1, 3), "tmp");
}

// Every "tmp" component of `path`, followed by `folder` and the separator that followed it.
std::string InsertAfterEveryTmpComponent(const std::string& path, const std::string& folder) {
  std::string result;
  size_t copied = 0;
  for (size_t at = 0; at < path.size(); ++at) {
    if (!IsTmpComponentAt(path, at)) continue;
    const size_t after = at + 5;
    result.append(path, copied, after - copied).append(folder).push_back(path[at + 4]);
    copied = after;
    at = after - 2;  // The closing separator may open the next "tmp" component.
  }
  return copied == 0 ? path : result.append(path, copied, std::string::npos);
}

}  // namespace

std::string SignaturePathBeside(const std::string& data_path, const std::string& folder,
                                const SignatureFolders& folders) {
  if (folders.match == SignatureFolders::Match::kExact) {
    return ReplaceAll(data_path, "\\tmp\\", "\\tmp\\" + folder + "\\");
  }
  const std::string full = folders.full_path ? folders.full_path(data_path) : data_path;
  const std::string beside = InsertAfterEveryTmpComponent(full, folder);
  return beside == full ? data_path : beside;
}

base::Status CheckOutputName(const std::string& name) {
  if (name.empty()) return RefusedName("output", name, "it is empty");
  const std::string why = NotAPlainName(name);
  return why.empty() ? base::Status::Ok() : RefusedName("output", name, why);
}

base::Status CheckDataName(const std::string& name) {
  const std::string why = NotAPlainName(name);
  return why.empty() ? base::Status::Ok() : RefusedName("data", name, why);
}

// The parts of an inline block go through the same test as any other argument: a part without a
// comma (an empty signature part, say) names a file, which then usually cannot be read.
Source DataSource(std::string text, const FileTest& names_file) {
  bool is_inline = text.find(',') != std::string::npos && !names_file(text);
  return is_inline ? Source::Inline(std::move(text)) : Source::Path(std::move(text));
}

Source SettingsSource(std::string text, const FileTest& names_file) {
  bool is_inline = text.find('=') != std::string::npos && !names_file(text);
  return is_inline ? Source::Inline(std::move(text)) : Source::Path(std::move(text));
}

base::Result<Sources> DeriveSources(const std::string& data_arg, bool pc_mode,
                                    const std::string& root, const FileTest& names_file,
                                    const SignatureFolders& folders) {
  if (StartsWith(data_arg, kInlineDataMark)) return InlineSources(data_arg, pc_mode);
  if (pc_mode) {
    // The desktop application keeps the signatures in folders beside the data's "\tmp\" folder.
    return Sources{DataSource(data_arg, names_file),
                   DataSource(SignaturePathBeside(data_arg, "sub_sigs", folders), names_file),
                   DataSource(SignaturePathBeside(data_arg, "op_sigs", folders), names_file)};
  }
  return Sources{InFixedFolder(DataSource(root + kDataFolder + data_arg, names_file)),
                 InFixedFolder(DataSource(root + kSubjectSigFolder + data_arg, names_file)),
                 InFixedFolder(DataSource(root + kOperatorSigFolder + data_arg, names_file))};
}

std::string CalibrationLogoPath(const std::string& settings_logo, bool pc_mode,
                                const std::string& root) {
  return pc_mode ? settings_logo : root + kInstrumentLogo;
}

std::string DeriveOutputPath(const std::string& output_arg, bool pc_mode, const std::string& root) {
  if (!pc_mode) return root + kPdfFolder + output_arg + ".pdf";
  return EndsWith(output_arg, ".pdf") ? output_arg : output_arg + ".pdf";
}

}  // namespace cli
