/*
 * Looks up a user's home folder in passwd-style text that the caller has already read.
 * HomeInPasswdFile walks the lines, and SplitEntry and HasUid discard those that are malformed or
 * belong to another user. The fields are views into the text, so only the returned home is copied.
 */
#include "cli/passwd_file.h"

#include <array>
#include <charconv>

namespace cli {
namespace {

constexpr size_t kFields = 7;
constexpr size_t kUidField = 2;
constexpr size_t kHomeField = 5;

// Splits one line at its colons; false unless it has exactly the seven fields of an entry.
bool SplitEntry(std::string_view line, std::array<std::string_view, kFields>& fields) {
  size_t count = 0;
  size_t start = 0;
  while (true) {
    const size_t colon = line.find(':', start);
    // Checked before the store, so an eighth field is refused instead of written past the array.
    if (count == kFields) return false;
    fields[count++] = line.substr(start, colon == std::string_view::npos ? colon : colon - start);
    if (colon == std::string_view::npos) return count == kFields;
    start = colon + 1;
  }
}

bool HasUid(std::string_view field, uint64_t uid) {
  uint64_t value = 0;
  const char* end = field.data() + field.size();
  auto [stop, error] = std::from_chars(field.data(), end, value);
  // The number must fill the whole field: "10x" stops early and is refused, as is a value too
  // large for 64 bits.
  return error == std::errc() && stop == end && !field.empty() && value == uid;
}

}  // namespace

std::optional<std::string> HomeInPasswdFile(std::string_view passwd_text, uint64_t uid) {
  std::array<std::string_view, kFields> fields;
  size_t start = 0;
  while (start < passwd_text.size()) {
    size_t end = passwd_text.find('\n', start);
    if (end == std::string_view::npos) end = passwd_text.size();
    const std::string_view line = passwd_text.substr(start, end - start);
    start = end + 1;
    if (!SplitEntry(line, fields) || !HasUid(fields[kUidField], uid)) continue;
    // The first entry with the uid decides; a later one is not tried when its home is empty.
    if (fields[kHomeField].empty()) return std::nullopt;
    return std::string(fields[kHomeField]);
  }
  return std::nullopt;
}

}  // namespace cli
