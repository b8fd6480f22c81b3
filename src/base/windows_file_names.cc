#include "base/windows_file_names.h"

#include <array>

namespace base {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

// The last component of `path`, after its folders and any drive ("C:name").
std::string_view LastComponent(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i])) start = i + 1;
  }
  if (start == 0 && path.size() >= 2 && path[1] == ':') start = 2;
  return path.substr(start);
}

// The name part Windows compares with the device names: up to the first dot, without the blanks
// that end it.
std::string_view NamePart(std::string_view component) {
  std::string_view name = component.substr(0, component.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool IsDeviceName(const std::string& upper) {
  static constexpr std::array<std::string_view, 6> kNamed = {"CON", "PRN", "AUX", "NUL", "CONIN$",
                                                             "CONOUT$"};
  for (std::string_view named : kNamed) {
    if (upper == named) return true;
  }
  if (!upper.starts_with("COM") && !upper.starts_with("LPT")) return false;
  std::string_view number = std::string_view(upper).substr(3);
  if (number.size() == 1) return number[0] >= '0' && number[0] <= '9';
  // The superscript digits one, two and three in UTF-8.
  return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

// "\\.\" or "\\?\" followed by one name: a device of the device namespace, not a file.
std::optional<std::string> DeviceNamespaceName(std::string_view path) {
  if (path.size() <= 4 || !IsSeparator(path[0]) || !IsSeparator(path[1]) ||
      (path[2] != '.' && path[2] != '?') || !IsSeparator(path[3])) {
    return std::nullopt;
  }
  std::string_view name = path.substr(4);
  for (char c : name) {
    if (IsSeparator(c)) return std::nullopt;
  }
  // "\\?\C:" is the root of a drive, which no file is saved as either.
  return AsciiUpper(name);
}

}  // namespace

std::optional<std::string> WindowsDeviceName(std::string_view path) {
  if (std::optional<std::string> name = DeviceNamespaceName(path)) return name;
  std::string name = AsciiUpper(NamePart(LastComponent(path)));
  if (IsDeviceName(name)) return name;
  return std::nullopt;
}

std::wstring ExtendedLengthPath(std::wstring_view full_path) {
  if (full_path.starts_with(L"\\\\?\\") || full_path.starts_with(L"\\\\.\\")) {
    return std::wstring(full_path);
  }
  if (full_path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(full_path.substr(2));
  return L"\\\\?\\" + std::wstring(full_path);
}

}  // namespace base
