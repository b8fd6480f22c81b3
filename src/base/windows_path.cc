/*
 * Turns a UTF-8 path into the wide string that is handed to the system. SystemPath runs WidePath
 * first, so text that cannot be converted ends as a refusal before SystemForm asks the system
 * anything. SystemForm then lets the length of the full form decide between the caller's own
 * spelling and the extended-length one.
 */
#include "base/windows_path.h"

#include <windows.h>

#include "base/windows_file_names.h"
#include "base/windows_text.h"

namespace base {
namespace {

Status NotAValidPath(std::string_view op, const std::string& path, const char* why) {
  return Status::Refusal(std::string(op) + " " + path + ": not a valid path (" + why + ")");
}

}  // namespace

std::optional<std::wstring> FullPath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  // The first call's size counts the closing NUL and a successful second one does not: 5, then 4,
  // for "C:\a". A second size that is no smaller means the buffer was too short, as when the
  // current folder changed in between.
  if (size == 0 || size >= full.size()) return std::nullopt;
  full.resize(size);
  return full;
}

Result<std::wstring> WidePath(std::string_view op, const std::string& path) {
  if (path.find('\0') != std::string::npos) return NotAValidPath(op, path, "it holds a NUL byte");
  std::optional<std::wstring> wide = WideFromUtf8(path);
  if (!wide) return NotAValidPath(op, path, "its text is not well-formed UTF-8");
  return std::move(*wide);
}

std::wstring SystemForm(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
  std::optional<std::wstring> full = FullPath(path);
  if (!full || full->size() < kLongPathLength) return path;
  return ExtendedLengthPath(*full);
}

Result<std::wstring> SystemPath(std::string_view op, const std::string& path) {
  Result<std::wstring> wide = WidePath(op, path);
  if (!wide.ok()) return wide;
  return SystemForm(wide.value());
}

}  // namespace base
