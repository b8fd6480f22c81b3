// The machine seam on Linux and other POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/file_io.h"
#include "cli/passwd_file.h"
#include "cli/system.h"

extern char** environ;

namespace cli {
namespace {

constexpr uint64_t kMaxPasswdBytes = 16u << 20;

std::string SystemReason(int error_number) { return std::strerror(error_number); }

// Builds argv for posix_spawn: the program itself, then `args`, then the null terminator. The
// pointers stay valid while `program` and `args` do.
std::vector<char*> ArgumentVector(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Points the child's standard input, output and error at the null device.
int RedirectToNull(posix_spawn_file_actions_t* actions) {
  int result = posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (result != 0) return result;
  result = posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (result != 0) return result;
  return posix_spawn_file_actions_adddup2(actions, STDOUT_FILENO, STDERR_FILENO);
}

// Gives the child the default action for SIGPIPE, which this process ignores (see main).
int RestoreBrokenPipeSignal(posix_spawnattr_t* attributes) {
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  int result = posix_spawnattr_setsigdefault(attributes, &defaults);
  if (result != 0) return result;
  return posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGDEF);
}

// Starts `program` and returns its process id, or the errno value of the failed start.
int Spawn(const std::string& program, const std::vector<std::string>& args, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  int result = posix_spawn_file_actions_init(&actions);
  if (result != 0) return result;
  posix_spawnattr_t attributes;
  result = posix_spawnattr_init(&attributes);
  if (result != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return result;
  }
  result = RedirectToNull(&actions);
  if (result == 0) result = RestoreBrokenPipeSignal(&attributes);
  if (result == 0) {
    std::vector<char*> argv = ArgumentVector(program, args);
    result = posix_spawn(pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

enum class Wait { kEnded, kStillRunning, kFailed };

// Waits for the child `pid` to end, at most `time_limit`, looking at shorter intervals first so that
// a quick program costs little more than its own time. kFailed leaves the reason in errno.
Wait WaitWithin(pid_t pid, std::chrono::milliseconds time_limit, int* wait_status) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kLongestPause{50};
  const Clock::time_point deadline = Clock::now() + time_limit;
  std::chrono::microseconds pause{500};
  for (;;) {
    const pid_t ended = ::waitpid(pid, wait_status, WNOHANG);
    if (ended == pid) return Wait::kEnded;
    if (ended < 0 && errno != EINTR) return Wait::kFailed;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return Wait::kStillRunning;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min<std::chrono::microseconds>(pause * 2, kLongestPause);
  }
}

// Describes how a waited-for child ended: empty for status 0.
std::string DescribeEnd(int wait_status) {
  if (WIFEXITED(wait_status)) {
    int code = WEXITSTATUS(wait_status);
    return code == 0 ? std::string() : "exit status " + std::to_string(code);
  }
  if (WIFSIGNALED(wait_status)) {
    return "signal: killed by signal " + std::to_string(WTERMSIG(wait_status));
  }
  return "ended with wait status " + std::to_string(wait_status);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates one folder; an existing folder is fine, anything else in the way is an error.
base::Status MakeOneFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0) return base::Status::Ok();
  int error_number = errno;
  // Some file systems report a refusal before noticing the entry exists; a folder is fine either way.
  if (IsFolder(path)) return base::Status::Ok();
  if (error_number == EEXIST) error_number = ENOTDIR;
  return base::Status::Error("mkdir " + path + ": " + SystemReason(error_number));
}

// Where the symbolic links at `path` lead. Past the system's own limit of links in a row (a loop),
// the system's error for it.
base::Result<std::string> FollowLinks(const std::string& path) {
  constexpr int kMaxLinks = 40;
  std::string at = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
    // A link that changed while it was read (or vanished) is left for the save to meet.
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return at;
    target.resize(static_cast<size_t>(length));
    if (target.front() != '/') {
      const size_t slash = at.rfind('/');
      if (slash != std::string::npos) target.insert(0, at, 0, slash + 1);
    }
    at = std::move(target);
  }
  return base::Status::Error("open " + path + ": " + SystemReason(ELOOP));
}

class RealSystem : public System {
 public:
  explicit RealSystem(std::string root) : root_(std::move(root)) {}

  std::string Root() const override { return root_; }

  // The password file's entry first, as the user's own record; $HOME for a user the file does not
  // list (one from a network directory). Reading the file rather than asking the name service keeps
  // the program free of the C library's dynamically loaded lookup modules, so it can be linked
  // statically and start quickly.
  std::optional<std::string> HomeFolder() const override {
    base::Result<std::string> passwd = base::ReadRegularFile("/etc/passwd", kMaxPasswdBytes);
    if (passwd.ok()) {
      std::optional<std::string> home = HomeInPasswdFile(passwd.value(), ::getuid());
      if (home) return home;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home);
    return std::nullopt;
  }

  // Documents is a folder of the home folder here; the settings are looked for there alone.
  std::optional<std::string> DocumentsFolder() const override { return std::nullopt; }

  base::Result<std::string> SaveTarget(const std::string& path) const override {
    return FollowLinks(path);
  }

  // Walks the path from its start so that every missing parent is made in turn.
  base::Status MakeFolders(const std::string& path) override {
    if (path.empty()) return base::Status::Error("mkdir: empty path");
    for (size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
      std::string prefix = path.substr(0, end);
      if (!prefix.empty() && prefix.back() != '/') {
        base::Status status = MakeOneFolder(prefix);
        if (!status.ok()) return status;
      }
      if (end == std::string::npos) return base::Status::Ok();
    }
  }

  std::string RunProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds time_limit) override {
    pid_t pid = 0;
    int start_error = Spawn(program, args, &pid);
    if (start_error != 0) return "start " + program + ": " + SystemReason(start_error);
    int wait_status = 0;
    const Wait waited = WaitWithin(pid, time_limit, &wait_status);
    if (waited == Wait::kFailed) return "wait " + program + ": " + SystemReason(errno);
    if (waited == Wait::kEnded) return DescribeEnd(wait_status);
    // A program that hangs would hold the run for ever: it is ended, and its end collected.
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    return StoppedProgramLine(program, time_limit);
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

  base::Result<std::string> ReadPrivateFile(const std::string& path, uint64_t max_bytes) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
      return base::Status::Refusal("read " + path + ": others may read it (permissions " + mode +
                                   "); make it its owner's alone (chmod 600)");
    }
    return base::ReadRegularFile(path, max_bytes);
  }

  std::optional<std::string> Environment(const std::string& name) const override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  bool IsRegularFile(const std::string& path) const override {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  }

  std::time_t Now() const override { return std::time(nullptr); }

  const base::TimeZone& LocalZone() const override { return base::ProcessTimeZone(); }

 private:
  std::string root_;
};

}  // namespace

std::unique_ptr<System> MakeRealSystem(std::string root) {
  return std::make_unique<RealSystem>(std::move(root));
}

}  // namespace cli
