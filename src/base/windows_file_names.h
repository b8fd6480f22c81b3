// The rules by which Windows reads a path, kept free of the Win32 API so that they are tested on
// every system: names that open a device instead of a file, and the extended-length form of a long
// path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The device that `path` (UTF-8) opens instead of a file, in capitals ("CON", "COM1"), or nothing.
// Windows takes a last path component whose name before any extension is CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM0-COM9 or LPT0-LPT9 (also with the superscript digits ¹ ² ³), in any letter
// case and with trailing blanks or dots, as that device in any folder: "C:\out\com1.report.pdf"
// opens COM1. A path in the device namespace with a single name after its prefix ("\\.\COM1",
// "\\?\PhysicalDrive0") is a device as well.
std::optional<std::string> WindowsDeviceName(std::string_view path);

// The length from which a path needs its extended-length form: a folder path must leave room for a
// file name of the classic 260-character limit (MAX_PATH less 12).
inline constexpr size_t kLongPathLength = 248;

// The extended-length form of `full_path`, an absolute path with backslashes ("C:\a\b" becomes
// "\\?\C:\a\b", "\\server\share\a" becomes "\\?\UNC\server\share\a"); a path already in the
// extended or device namespace is returned as it is. The system takes such a path as written, past
// the 260-character limit, without reading "." or ".." or turning slashes.
std::wstring ExtendedLengthPath(std::wstring_view full_path);

}  // namespace base
