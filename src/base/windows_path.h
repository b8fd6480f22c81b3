// Windows only: a path of the program (UTF-8) as the wide file functions take it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace base {

// The wide form of `path`, refused (a Status::Refusal "<op> <path>: not a valid path (...)") when it
// is not well-formed UTF-8 or holds a NUL byte, either of which would name some other file.
Result<std::wstring> WidePath(std::string_view op, const std::string& path);

// `path` as the system should be handed it: as it is while its full form is shorter than
// kLongPathLength, otherwise that full form in its extended-length form ("\\?\C:\..."), which
// works past 260 characters whatever the system's long path policy.
std::wstring SystemForm(const std::wstring& path);

// The absolute form of `path` (the current folder and drive filled in, "." and ".." read, slashes
// turned), or nothing when the system cannot make one.
std::optional<std::wstring> FullPath(const std::wstring& path);

// WidePath, then SystemForm.
Result<std::wstring> SystemPath(std::string_view op, const std::string& path);

}  // namespace base
