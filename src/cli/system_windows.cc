// The machine seam on Windows, where PC mode runs beside the desktop application.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/windows_file_names.h"
#include "base/windows_path.h"
#include "base/windows_text.h"
#include "cli/system.h"

namespace cli {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A time limit as WaitForSingleObject takes it, below INFINITE.
DWORD WaitMilliseconds(std::chrono::milliseconds time_limit) {
  const long long ms = time_limit.count();
  return ms <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(ms, INFINITE - 1));
}

// Length of the part of `path` that names a drive or share rather than a folder to create: "C:",
// "\\server\share", "\\?\C:", or nothing for a path on the current drive ("\reporting\PDF").
size_t RootLength(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\", 0) == 0) {
    size_t rest = 4;
    if (path.size() >= rest + 2 && path[rest + 1] == L':') return rest + 2;
    return rest;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t server_end = path.find_first_of(L"\\/", 2);
    if (server_end == std::wstring::npos) return path.size();
    size_t share_end = path.find_first_of(L"\\/", server_end + 1);
    return share_end == std::wstring::npos ? path.size() : share_end;
  }
  if (path.size() >= 2 && path[1] == L':') return 2;
  return 0;
}

bool IsFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates one folder; an existing folder is fine, anything else in the way is an error.
base::Status MakeOneFolder(const std::wstring& folder) {
  const std::wstring system_folder = base::SystemForm(folder);
  if (CreateDirectoryW(system_folder.c_str(), nullptr)) return base::Status::Ok();
  DWORD error = GetLastError();
  // Drive roots and protected parents refuse creation even though they exist: a folder is fine.
  if (IsFolder(system_folder)) return base::Status::Ok();
  if (error == ERROR_ALREADY_EXISTS) error = ERROR_DIRECTORY;
  return base::Status::Error("mkdir " + base::Utf8FromWide(folder) + ": " +
                             base::SystemMessage(error));
}

// Quotes one argument so that the C runtime of the started program splits it back out unchanged:
// backslashes are literal except before a double quote, where they and the quote are escaped.
std::wstring QuoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

base::Result<std::wstring> CommandLine(const std::wstring& program,
                                       const std::vector<std::string>& args) {
  std::wstring line = QuoteArgument(program);
  for (const std::string& arg : args) {
    std::optional<std::wstring> wide = base::WideFromUtf8(arg);
    if (!wide) return base::Status::Error("argument " + arg + " is not well-formed UTF-8");
    line += L" " + QuoteArgument(*wide);
  }
  return line;
}

// The null device, open for reading and writing and inheritable by a started program.
HANDLE OpenNullDevice() {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The path of a folder the shell knows (the profile, Documents), in UTF-8.
std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found);
  std::wstring wide = SUCCEEDED(result) && found != nullptr ? found : L"";
  CoTaskMemFree(found);
  if (wide.empty()) return std::nullopt;
  return base::Utf8FromWide(wide);
}

class RealSystem : public System {
 public:
  explicit RealSystem(std::string root) : root_(std::move(root)) {}

  std::string Root() const override { return root_; }

  std::optional<std::string> HomeFolder() const override { return KnownFolder(FOLDERID_Profile); }

  std::optional<std::string> DocumentsFolder() const override {
    return KnownFolder(FOLDERID_Documents);
  }

  // Walks the path from its start so that every missing parent is made in turn. A path without a
  // drive ("/reporting/PDF/") lands on the current drive.
  base::Status MakeFolders(const std::string& path) override {
    if (path.empty()) return base::Status::Error("mkdir: empty path");
    base::Result<std::wstring> converted = base::WidePath("mkdir", path);
    if (!converted.ok()) return converted.status();
    std::wstring wide = std::move(converted).value();
    for (wchar_t& c : wide) {
      if (c == L'/') c = L'\\';
    }
    for (size_t end = wide.find(L'\\', RootLength(wide)); ; end = wide.find(L'\\', end + 1)) {
      std::wstring prefix = wide.substr(0, end);
      if (prefix.size() > RootLength(wide) && prefix.back() != L'\\') {
        base::Status status = MakeOneFolder(prefix);
        if (!status.ok()) return status;
      }
      if (end == std::wstring::npos) return base::Status::Ok();
    }
  }

  std::string RunProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds time_limit) override {
    base::Result<std::wstring> converted = base::WidePath("start", program);
    if (!converted.ok()) return converted.error();
    std::wstring application = std::move(converted).value();
    for (wchar_t& c : application) {
      if (c == L'/') c = L'\\';
    }
    base::Result<std::wstring> command = CommandLine(application, args);
    if (!command.ok()) return "start " + program + ": " + command.error();
    HANDLE null_device = OpenNullDevice();
    if (null_device == INVALID_HANDLE_VALUE) {
      return "start " + program + ": " + base::SystemMessage(GetLastError());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = null_device;
    PROCESS_INFORMATION process{};
    // No console of its own and none shared: whatever it prints cannot reach ours.
    BOOL started = CreateProcessW(application.c_str(), command.value().data(), nullptr, nullptr,
                                  TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    DWORD start_error = started ? 0 : GetLastError();
    CloseHandle(null_device);
    if (!started) return "start " + program + ": " + base::SystemMessage(start_error);
    CloseHandle(process.hThread);
    std::string failure;
    DWORD code = 0;
    const DWORD waited = WaitForSingleObject(process.hProcess, WaitMilliseconds(time_limit));
    if (waited == WAIT_TIMEOUT) {
      // A program that hangs would hold the run for ever: it is ended.
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
      failure = StoppedProgramLine(program, time_limit);
    } else if (waited != WAIT_OBJECT_0) {
      failure = "wait " + program + ": " + base::SystemMessage(GetLastError());
    } else if (!GetExitCodeProcess(process.hProcess, &code)) {
      failure = "wait " + program + ": " + base::SystemMessage(GetLastError());
    } else if (code != 0) {
      failure = "exit status " + std::to_string(code);
    }
    CloseHandle(process.hProcess);
    return failure;
  }

  base::Status WriteFileAtomically(const std::string& path,
                                   const std::vector<std::string_view>& pieces,
                                   base::Durability durability) override {
    return base::WriteFileAtomically(path, pieces, durability);
  }

  base::Result<std::string> ReadFile(const std::string& path, uint64_t max_bytes) override {
    return base::ReadRegularFile(path, max_bytes);
  }

  base::Result<std::string> ReadFileNotFollowingLinks(const std::string& path,
                                                      uint64_t max_bytes) override {
    return base::ReadRegularFileNotFollowingLinks(path, max_bytes);
  }

  // A file, not a folder and not a device name such as CON.
  bool IsRegularFile(const std::string& path) const override {
    base::Result<std::wstring> wide = base::SystemPath("stat", path);
    if (!wide.ok() || base::WindowsDeviceName(path)) return false;
    DWORD attributes = GetFileAttributesW(wide.value().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  }

  // Windows guards files with access lists, not permission bits: the key file's own.
  base::Result<std::string> ReadPrivateFile(const std::string& path, uint64_t max_bytes) override {
    return ReadFile(path, max_bytes);
  }

  std::optional<std::string> Environment(const std::string& name) const override {
    const std::wstring wide_name(name.begin(), name.end());  // Names are ASCII.
    const wchar_t* value = _wgetenv(wide_name.c_str());
    if (value == nullptr) return std::nullopt;
    return base::Utf8FromWide(value);
  }

  std::string FullPath(const std::string& path) const override {
    std::optional<std::wstring> wide = base::WideFromUtf8(path);
    if (!wide || wide->find(L'\0') != std::wstring::npos) return path;
    std::optional<std::wstring> full = base::FullPath(*wide);
    return full ? base::Utf8FromWide(*full) : path;
  }

  std::time_t Now() const override { return std::time(nullptr); }

  const base::TimeZone& LocalZone() const override { return base::ProcessTimeZone(); }

 private:
  std::string root_;
};

}  // namespace

std::unique_ptr<System> MakeRealSystem(std::string root) {
  // Every console and log line ends in a single LF on Windows too: stop the C runtime from turning
  // LF into CR LF. This runs before run control writes its first line.
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return std::make_unique<RealSystem>(std::move(root));
}

}  // namespace cli
