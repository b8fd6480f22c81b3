/*
 * Converts text between UTF-8 and the wide form, and fetches the system's error sentences through
 * the same conversion. Going to wide is strict and can fail, while coming back accepts any input.
 * Utf8FromWide therefore does its own surrogate arithmetic instead of calling the system.
 */
#include "base/windows_text.h"

#include "base/text_encoding.h"

namespace base {
namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
  // The system call reports a length of zero as an error, so empty text is answered here as a
  // success.
  if (text.empty()) return std::wstring();
  // The system's own check lets some ill-formed sequences through on older versions; ours does not.
  if (!IsValidUtf8(text)) return std::nullopt;
  const int length = static_cast<int>(text.size());
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(size), L'\0');
  size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), size);
  if (size <= 0) return std::nullopt;
  wide.resize(static_cast<size_t>(size));
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  std::string text;
  text.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t code = static_cast<char16_t>(wide[i]);
    if (IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner
      // skips this and is appended with its own value.
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(wide[i + 1]) - 0xDC00);
      ++i;
    }
    AppendUtf8(text, code);
  }
  return text;
}

std::string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string message = length > 0 ? Utf8FromWide(std::wstring_view(buffer, length)) : std::string();
  // When no message was found the buffer is still null, which LocalFree accepts.
  LocalFree(buffer);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "Windows error " + std::to_string(code);
  return message;
}

}  // namespace base
