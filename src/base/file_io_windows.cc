// Whole-file reading and atomic replacement on Windows, through the wide Win32 file API: no C
// runtime text mode between the bytes and the disk, and paths in any alphabet and of any length.
#include <windows.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/file_io.h"
#include "base/windows_file_names.h"
#include "base/windows_path.h"
#include "base/windows_text.h"

namespace base {
namespace {

std::string SystemError(const char* op, const std::string& path, DWORD code) {
  return std::string(op) + " " + path + ": " + SystemMessage(code);
}

// Closes a handle on every way out.
class HandleCloser {
 public:
  explicit HandleCloser(HANDLE handle) : handle_(handle) {}
  ~HandleCloser() { CloseHandle(handle_); }
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;

 private:
  HANDLE handle_;
};

Status TooLarge(const std::string& path, uint64_t size, uint64_t max_bytes) {
  return Status::Refusal("read " + path + ": file too large: " + std::to_string(size) +
                         " bytes, the limit is " + std::to_string(max_bytes) + " bytes");
}

bool IsFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Writes all of `bytes`, returning the error code of a failed write or 0.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, p, chunk, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_DISK_FULL;
    p += written;
    left -= written;
  }
  return 0;
}

// Creates a new, unshared temporary file beside `target`; its name, as handed to the system, goes
// to `temp`. The name mixes the process id and the clock so that two runs saving side by side never
// meet; a clash is retried.
HANDLE CreateTemporary(const std::wstring& target, std::wstring* temp, DWORD* error) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    *temp = SystemForm(target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                       std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt));
    HANDLE file = CreateFileW(temp->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    *error = GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Whether a link (a symbolic link or junction: a reparse point) at the path itself is followed.
enum class Links { kFollow, kRefuse };

Status LinkRefused(const std::string& path) {
  return Status::Refusal("read " + path +
                         ": not a regular file (a symbolic link, which is not followed)");
}

bool IsReparsePoint(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

Result<std::string> ReadRegular(const std::string& path, uint64_t max_bytes, Links links) {
  Result<std::wstring> system_path = SystemPath("open", path);
  if (!system_path.ok()) return system_path.status();
  const std::wstring& wide = system_path.value();
  // A device name opens the device in any folder; it is refused before it is opened.
  if (WindowsDeviceName(path)) {
    return Status::Refusal("read " + path + ": not a regular file (a device)");
  }
  // Opening a folder fails with a bare "Access is denied."; say what is really wrong.
  const bool refuse_links = links == Links::kRefuse;
  if (refuse_links && IsReparsePoint(GetFileAttributesW(wide.c_str()))) return LinkRefused(path);
  if (IsFolder(wide)) return Status::Refusal("read " + path + ": Is a directory");
  // A link swapped in since is opened as itself, not followed, and refused below.
  const DWORD flags = FILE_FLAG_SEQUENTIAL_SCAN | (refuse_links ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Status::Error(SystemError("open", path, GetLastError()));
  HandleCloser closer(file);
  if (refuse_links) {
    BY_HANDLE_FILE_INFORMATION opened{};
    if (!GetFileInformationByHandle(file, &opened)) {
      return Status::Error(SystemError("read", path, GetLastError()));
    }
    if (IsReparsePoint(opened.dwFileAttributes)) return LinkRefused(path);
  }
  // Devices (CON, NUL, COM1) and pipes are no files to read whole.
  DWORD type = GetFileType(file);
  if (type != FILE_TYPE_DISK) {
    const char* kind = type == FILE_TYPE_PIPE ? "a pipe" : "a device";
    return Status::Refusal("read " + path + ": not a regular file (" + kind + ")");
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return Status::Error(SystemError("read", path, GetLastError()));
  const uint64_t bytes = static_cast<uint64_t>(size.QuadPart);
  if (bytes > max_bytes) return TooLarge(path, bytes, max_bytes);
  std::string data;
  data.reserve(static_cast<size_t>(bytes));
  char buffer[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      return Status::Error(SystemError("read", path, GetLastError()));
    }
    if (got == 0) break;
    // The file may grow while it is read.
    if (data.size() + got > max_bytes) return TooLarge(path, data.size() + got, max_bytes);
    data.append(buffer, got);
  }
  return data;
}

}  // namespace

Result<std::string> ReadRegularFile(const std::string& path, uint64_t max_bytes) {
  return ReadRegular(path, max_bytes, Links::kFollow);
}

Result<std::string> ReadRegularFileNotFollowingLinks(const std::string& path, uint64_t max_bytes) {
  return ReadRegular(path, max_bytes, Links::kRefuse);
}

Result<std::string> ReadFileBytes(const std::string& path) {
  return ReadRegularFile(path, std::numeric_limits<uint64_t>::max());
}

Status WriteFileAtomically(const std::string& path, const std::string& bytes, Durability durability) {
  return WriteFileAtomically(path, std::vector<std::string_view>{bytes}, durability);
}

Status WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces,
                           Durability durability) {
  Result<std::wstring> wide = WidePath("open", path);
  if (!wide.ok()) return wide.status();
  // Saved under a device name, the PDF would go to the device (CON: the screen) instead of a file.
  if (std::optional<std::string> device = WindowsDeviceName(path)) {
    return Status::Refusal("open " + path + ": names the device " + *device + ", not a file");
  }
  const std::wstring target = SystemForm(wide.value());
  std::wstring temp;
  DWORD error = ERROR_FILE_EXISTS;
  HANDLE file = CreateTemporary(wide.value(), &temp, &error);
  if (file == INVALID_HANDLE_VALUE) return Status::Error(SystemError("open", path, error));
  // Whatever the name, only a file on a disk takes the PDF.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return Status::Refusal("open " + path + ": the temporary file beside it is not a disk file");
  }
  error = 0;
  for (size_t i = 0; i < pieces.size() && error == 0; ++i) error = WriteAll(file, pieces[i]);
  // For a durable write the data must be on the disk before the rename makes it the target.
  const bool durable = durability == Durability::kOnStorage;
  if (error == 0 && durable && !FlushFileBuffers(file)) error = GetLastError();
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  if (error != 0) {
    DeleteFileW(temp.c_str());
    return Status::Error(SystemError("write", path, error));
  }
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  if (!MoveFileExW(temp.c_str(), target.c_str(), flags)) {
    error = GetLastError();
    DeleteFileW(temp.c_str());
    return Status::Error(SystemError("rename", path, error));
  }
  return Status::Ok();
}

}  // namespace base
