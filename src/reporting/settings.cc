#include "reporting/settings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/ascii.h"

namespace reporting {
namespace {

std::vector<std::string> SplitAtCrLf(std::string_view block) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = block.find("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(block.substr(start));
      return lines;
    }
    lines.emplace_back(block.substr(start, end - start));
    start = end + 2;
  }
}

// Collects the lines of a file's content. A line longer than the limit stops the collection without
// ever copying more than the limit, so a huge content without line ends costs no further memory.
class LineCollector {
 public:
  // Takes the next piece of content; false once a line has gone over the limit.
  bool Add(std::string_view chunk) {
    while (!chunk.empty()) {
      size_t lf = chunk.find('\n');
      std::string_view piece = chunk.substr(0, lf);
      if (current_.size() + piece.size() > kMaxSettingsLine) return false;
      current_.append(piece);
      if (lf == std::string_view::npos) return true;
      EndLine();
      chunk.remove_prefix(lf + 1);
    }
    return true;
  }

  // Ends the file: a last line without LF still counts.
  void Finish() {
    if (!current_.empty()) EndLine();
  }

  std::vector<std::string>& lines() { return lines_; }
  size_t line_number() const { return lines_.size() + 1; }

 private:
  // One CR before the LF (or the end of the file) belongs to the line end.
  void EndLine() {
    if (!current_.empty() && current_.back() == '\r') current_.pop_back();
    lines_.push_back(std::move(current_));
    current_.clear();
  }

  std::vector<std::string> lines_;
  std::string current_;
};

// The key is looked for only before the first "=", so a value that happens to hold a key text
// (a logo path through a folder named Line1) does not redirect the line.
std::string* FieldForKey(std::string_view key, Settings& settings) {
  if (key.find("Line1") != std::string_view::npos) return &settings.line1;
  if (key.find("Line2") != std::string_view::npos) return &settings.line2;
  if (key.find("Line3") != std::string_view::npos) return &settings.line3;
  if (key.find("Logo") != std::string_view::npos) return &settings.logo;
  if (key.find("Archive") != std::string_view::npos) return &settings.archive;
  if (key.find("Accessible") != std::string_view::npos) return &settings.accessible;
  if (key.find("Language") != std::string_view::npos) return &settings.language;
  if (key.find("SignPasswordFile") != std::string_view::npos) return &settings.signing.password_file;
  if (key.find("SignChain") != std::string_view::npos) return &settings.signing.chain;
  if (key.find("SignReason") != std::string_view::npos) return &settings.signing.reason;
  if (key.find("SignLocation") != std::string_view::npos) return &settings.signing.location;
  if (key.find("Sign") != std::string_view::npos) return &settings.signing.key;
  if (key.find("Fonts") != std::string_view::npos) return &settings.fonts;
  return nullptr;
}


}  // namespace

std::vector<std::string> SettingsBlockLines(std::string_view block) { return SplitAtCrLf(block); }

SettingsLines SettingsFileLines(std::string_view content, const std::string& path) {
  LineCollector collector;
  if (!collector.Add(content)) {
    std::string message = "read " + path + ": line " + std::to_string(collector.line_number()) +
                          " is longer than " + std::to_string(kMaxSettingsLine) + " bytes";
    return {std::move(collector.lines()), base::Status::Error(message)};
  }
  collector.Finish();
  return {std::move(collector.lines()), base::Status::Ok()};
}

bool WantsPdfA1b(const Settings& settings) {
  return base::EqualsIgnoringAsciiCase(settings.archive, kArchivePdfA1b);
}

bool HasUnknownArchive(const Settings& settings) {
  return !settings.archive.empty() && !WantsPdfA1b(settings);
}

bool WantsPdfUa1(const Settings& settings) {
  return base::EqualsIgnoringAsciiCase(settings.accessible, kAccessiblePdfUa1);
}

bool HasUnknownAccessible(const Settings& settings) {
  return !settings.accessible.empty() && !WantsPdfUa1(settings);
}

bool IsLanguageTag(std::string_view tag) {
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  bool first = true;
  size_t start = 0;
  while (true) {
    const size_t end = std::min(tag.find('-', start), tag.size());
    const std::string_view subtag = tag.substr(start, end - start);
    if (subtag.empty() || subtag.size() > 8) return false;
    for (char c : subtag) {
      if (!alpha(c) && !(digit(c) && !first)) return false;
    }
    // A primary language of one letter is only the "i-" and "x-" prefixes.
    if (first && subtag.size() == 1 && !base::EqualsIgnoringAsciiCase(subtag, "i") &&
        !base::EqualsIgnoringAsciiCase(subtag, "x")) {
      return false;
    }
    if (first && subtag.size() == 1 && end == tag.size()) return false;
    if (end == tag.size()) return true;
    first = false;
    start = end + 1;
  }
}

std::string ReportLanguage(const Settings& settings) {
  return IsLanguageTag(settings.language) ? settings.language : kDefaultLanguage;
}

bool HasUnknownLanguage(const Settings& settings) {
  return !settings.language.empty() && !IsLanguageTag(settings.language);
}

Settings ParseSettings(const std::vector<std::string>& lines, const std::string& location) {
  Settings settings;
  for (std::string_view line : lines) {
    settings.location = location;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;  // No value to take.
    std::string* field = FieldForKey(line.substr(0, equals), settings);
    if (field == nullptr) continue;
    std::string_view rest = line.substr(equals + 1);
    *field = std::string(rest.substr(0, rest.find('=')));
  }
  return settings;
}

}  // namespace reporting
