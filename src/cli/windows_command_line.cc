/*
 * Splits the process's wide command line and copies each argument out as UTF-8.
 */
#include "cli/windows_command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "base/windows_text.h"

namespace cli {

std::vector<std::string> WideCommandLineArguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  if (wide == nullptr) return args;
  args.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) args.push_back(base::Utf8FromWide(wide[i]));
  // One block holds every argument, so it is freed after the last copy.
  LocalFree(wide);
  return args;
}

}  // namespace cli
