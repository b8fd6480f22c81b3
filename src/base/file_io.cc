#include "base/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {
namespace {

std::string SystemError(const char* op, const std::string& path) {
  return std::string(op) + " " + path + ": " + std::strerror(errno);
}

// The temporary file sits beside the target, so that the rename stays on one file system, and is
// named after it. A target name near the longest a folder entry may have (255 bytes) would leave no
// room for the suffix, so the name is shortened for the temporary file alone.
std::string TemporaryPathFor(const std::string& path) {
  constexpr size_t kMaxNameBytes = 255;
  constexpr std::string_view kSuffix = ".tmp-XXXXXX";
  size_t slash = path.rfind('/');
  size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  std::string temp = path;
  if (temp.size() - name_start + kSuffix.size() > kMaxNameBytes) {
    temp.resize(name_start + kMaxNameBytes - kSuffix.size());
  }
  return temp.append(kSuffix);
}

}  // namespace

Result<std::string> ReadFileBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Error(SystemError("open", path));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Status::Error("read " + path + ": Is a directory");
  }
  std::string data;
  if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string message = SystemError("read", path);
      ::close(fd);
      return Status::Error(message);
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

Status WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::string temp = TemporaryPathFor(path);
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Status::Error(SystemError("open", path));
  ::fchmod(fd, 0644);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      std::string message = SystemError("write", path);
      ::close(fd);
      ::unlink(temp.c_str());
      return Status::Error(message);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  std::string message = synced ? "" : SystemError("write", path);
  if (::close(fd) != 0 && synced) message = SystemError("write", path);
  if (!message.empty()) {
    ::unlink(temp.c_str());
    return Status::Error(message);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::string message = SystemError("rename", path);
    ::unlink(temp.c_str());
    return Status::Error(message);
  }
  return Status::Ok();
}

}  // namespace base
