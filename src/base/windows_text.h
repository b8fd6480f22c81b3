// Windows only: the conversions between the program's UTF-8 texts and the wide (UTF-16) texts of the
// Win32 API, and the system's wording of an error code. Arguments, paths and messages are UTF-8
// inside the program; every call into the system takes their wide form.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The wide form of `text`, or nothing when `text` is not well-formed UTF-8: a replacement character
// would name a different file, so ill-formed text is never converted.
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// The UTF-8 form of `wide`. A surrogate without its partner (Windows allows them in names) is kept
// in its own three-byte form instead of being replaced; converting back then refuses it.
std::string Utf8FromWide(std::wstring_view wide);

// The system's sentence for `code` ("The system cannot find the file specified."), in UTF-8 on one
// line.
std::string SystemMessage(DWORD code);

}  // namespace base
