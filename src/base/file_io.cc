#include "base/file_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace base {
namespace {

std::string SystemError(const char* op, const std::string& path) {
  return std::string(op) + " " + path + ": " + std::strerror(errno);
}

// What a non-regular file is, for the message that refuses it.
const char* KindOfFile(mode_t mode) {
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link, which is not followed";
  return "not a file";
}

// The refusal of anything but a regular file. Folders keep the system's own wording.
Status NotRegular(const std::string& path, mode_t mode) {
  if (S_ISDIR(mode)) return Status::Refusal("read " + path + ": Is a directory");
  return Status::Refusal("read " + path + ": not a regular file (" + KindOfFile(mode) + ")");
}

Status TooLarge(const std::string& path, uint64_t size, uint64_t max_bytes) {
  return Status::Refusal("read " + path + ": file too large: " + std::to_string(size) +
                         " bytes, the limit is " + std::to_string(max_bytes) + " bytes");
}

// Closes a descriptor on every way out.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  // The descriptor, no longer closed here: for a close whose result counts.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Reads `fd` to its end, refusing to hold more than `max_bytes` (a file may grow while it is read).
Result<std::string> ReadToEnd(int fd, const std::string& path, uint64_t size, uint64_t max_bytes) {
  std::string data;
  data.reserve(static_cast<size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return data;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Error(SystemError("read", path));
    }
    if (data.size() + static_cast<uint64_t>(n) > max_bytes) {
      return TooLarge(path, data.size() + static_cast<uint64_t>(n), max_bytes);
    }
    data.append(buffer, static_cast<size_t>(n));
  }
}

// The temporary file sits beside the target, so that the rename stays on one file system, and is
// named after it. A target name near the longest a folder entry may have (255 bytes) would leave no
// room for the suffix, so the name is shortened for the temporary file alone.
std::string TemporaryPrefixFor(const std::string& path) {
  constexpr size_t kMaxNameBytes = 255;
  constexpr size_t kSuffixBytes = std::string_view(".tmp-XXXXXX").size();
  size_t slash = path.rfind('/');
  size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  std::string temp = path;
  if (temp.size() - name_start + kSuffixBytes > kMaxNameBytes) {
    temp.resize(name_start + kMaxNameBytes - kSuffixBytes);
  }
  return temp.append(".tmp-");
}

// Creates a new temporary file beside `path` with permission bits `mode` (less the umask) and
// returns its descriptor, or -1 with errno set. Its name goes to `temp`.
int CreateTemporary(const std::string& path, mode_t mode, std::string* temp) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device entropy;
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  const std::string prefix = TemporaryPrefixFor(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = prefix;
    for (int i = 0; i < 6; ++i) temp->push_back(kLetters[pick(entropy)]);
    int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The existing regular file at `path`, whose mode and group a replacement keeps.
std::optional<struct stat> ExistingFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return info;
}

// Gives the temporary file the replaced file's owner and group where allowed (an ordinary user
// may only pick one of their own groups), then its permission bits. The owner change comes first
// because it may clear set-id bits.
void TakeOverAttributes(int fd, const struct stat& existing) {
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
  }
  (void)::fchmod(fd, existing.st_mode & 07777);
}

// Writes the pieces one after another, as many at once as the system takes (IOV_MAX).
Status WriteAll(int fd, const std::string& path, const std::vector<std::string_view>& pieces) {
  std::vector<struct iovec> left;
  left.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    if (!piece.empty()) left.push_back({const_cast<char*>(piece.data()), piece.size()});
  }
  size_t first = 0;  // The first piece not written whole.
  while (first < left.size()) {
    const int count = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
    const ssize_t n = ::writev(fd, left.data() + first, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return Status::Error(SystemError("write", path));
    }
    // Whole pieces written are passed over; a piece written in part goes on from where it stopped.
    size_t written = static_cast<size_t>(n);
    while (first < left.size() && written >= left[first].iov_len) written -= left[first++].iov_len;
    if (written > 0) {
      left[first].iov_base = static_cast<char*>(left[first].iov_base) + written;
      left[first].iov_len -= written;
    }
  }
  return Status::Ok();
}

// Whether a symbolic link at the path itself is followed.
enum class Links { kFollow, kRefuse };

Result<std::string> ReadRegular(const std::string& path, uint64_t max_bytes, Links links) {
  // Look before opening: opening a FIFO waits for a writer, and opening a device may act on it.
  struct stat info {};
  const int looked =
      links == Links::kFollow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (looked != 0) return Status::Error(SystemError("open", path));
  if (!S_ISREG(info.st_mode)) return NotRegular(path, info.st_mode);
  // The entry may have been swapped since; O_NONBLOCK keeps even a FIFO's open from waiting, and
  // the opened file is checked again. A link swapped in is not followed either (O_NOFOLLOW).
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (links == Links::kRefuse) flags |= O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0 && links == Links::kRefuse && errno == ELOOP) return NotRegular(path, S_IFLNK);
  if (fd < 0) return Status::Error(SystemError("open", path));
  FdCloser closer(fd);
  if (::fstat(fd, &info) != 0) return Status::Error(SystemError("read", path));
  if (!S_ISREG(info.st_mode)) return NotRegular(path, info.st_mode);
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size > max_bytes) return TooLarge(path, size, max_bytes);
  return ReadToEnd(fd, path, size, max_bytes);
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
  const std::optional<struct stat> existing = ExistingFile(path);
  // A new file is created as any file is (0666 less the umask), so the temporary file already has
  // its final mode. A replacement starts owner-only, at most, and widens just before the rename.
  const mode_t mode = existing ? (existing->st_mode & 0600) : 0666;
  std::string temp;
  int fd = CreateTemporary(path, mode, &temp);
  if (fd < 0) return Status::Error(SystemError("open", path));
  // Memory may run out on the way (an exception): the temporary file goes then too.
  struct Unrenamed {
    const std::string& name;
    bool renamed = false;
    ~Unrenamed() {
      if (!renamed) ::unlink(name.c_str());
    }
  } unrenamed{temp};
  Status status;
  {
    FdCloser closer(fd);
    status = WriteAll(fd, path, pieces);
    if (status.ok() && durability == Durability::kOnStorage && ::fsync(fd) != 0) {
      status = Status::Error(SystemError("write", path));
    }
    if (status.ok() && existing) TakeOverAttributes(fd, *existing);
    if (::close(closer.Release()) != 0 && status.ok()) {
      status = Status::Error(SystemError("write", path));
    }
  }
  if (status.ok() && std::rename(temp.c_str(), path.c_str()) != 0) {
    status = Status::Error(SystemError("rename", path));
  }
  unrenamed.renamed = status.ok();
  return status;
}

}  // namespace base
