#include "reporting/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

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

// Closes the file on every way out of the reader.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemError(const char* op, const std::string& path) {
  return std::string(op) + " " + path + ": " + std::strerror(errno);
}

// Collects lines from the chunks of a file. A line longer than the limit stops the collection
// without ever holding more than the limit, so a huge file without line ends costs little memory.
class LineCollector {
 public:
  // Takes a chunk; false once a line has gone over the limit.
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

SettingsLines ReadLinesFromFile(const std::string& path) {
  errno = 0;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return {{}, base::Status::Error(SystemError("open", path))};
  LineCollector collector;
  char buffer[1 << 16];
  for (;;) {
    size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (!collector.Add(std::string_view(buffer, n))) {
      std::string message = "read " + path + ": line " + std::to_string(collector.line_number()) +
                            " is longer than " + std::to_string(kMaxSettingsLine) + " bytes";
      return {std::move(collector.lines()), base::Status::Error(message)};
    }
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    return {std::move(collector.lines()), base::Status::Error(SystemError("read", path))};
  }
  collector.Finish();
  return {std::move(collector.lines()), base::Status::Ok()};
}

// The key is looked for only before the first "=", so a value that happens to hold a key text
// (a logo path through a folder named Line1) does not redirect the line.
std::string* FieldForKey(std::string_view key, Settings& settings) {
  if (key.find("Line1") != std::string_view::npos) return &settings.l1;
  if (key.find("Line2") != std::string_view::npos) return &settings.l2;
  if (key.find("Line3") != std::string_view::npos) return &settings.l3;
  if (key.find("Logo") != std::string_view::npos) return &settings.logo;
  return nullptr;
}

}  // namespace

SettingsLines ReadSettingsFile(const std::string& path, std::ostream& out) {
  out << path << '\n';
  if (path.find('=') != std::string::npos) return {SplitAtCrLf(path), base::Status::Ok()};
  return ReadLinesFromFile(path);
}

Settings ParseSettings(const std::vector<std::string>& lines, const std::string& loc) {
  Settings settings;
  for (std::string_view line : lines) {
    settings.location = loc;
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
