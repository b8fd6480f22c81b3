// Windows only: the conversions between the program's byte texts and the wide texts of the Win32
// API, and the system's wording of an error code. Paths and arguments are bytes in the process's
// ANSI code page, the same page the C runtime used for argv, so a path read from the command line
// names the same file here.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace base {

// The wide form of `text`, read in the ANSI code page.
inline std::wstring WideText(const std::string& text) {
  if (text.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// The ANSI code page form of `wide`, or nothing when some character has no exact equivalent there
// (a best-fit look-alike would name a different file).
inline std::optional<std::string> NarrowText(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  BOOL lossy = FALSE;
  int length = static_cast<int>(wide.size());
  int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0,
                                 nullptr, &lossy);
  if (size <= 0 || lossy) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, text.data(), size, nullptr,
                      &lossy);
  if (lossy) return std::nullopt;
  return text;
}

// The system's sentence for `code` ("The system cannot find the file specified."), on one line.
inline std::string SystemMessage(DWORD code) {
  char* buffer = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string message = length > 0 ? std::string(buffer, length) : std::string();
  LocalFree(buffer);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "Windows error " + std::to_string(code);
  return message;
}

}  // namespace base
