// Everything run control needs from the machine, behind one small interface so that tests can point
// the fixed folders at a temporary root and the Windows port can supply its own implementation.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/status.h"
#include "base/time_zone.h"

namespace cli {

// How the machine names files: POSIX takes the bytes of a name as they are; Windows takes Unicode
// text, which the program holds in UTF-8 and hands over in the wide form of the Win32 API.
enum class FileNames { kBytes, kUtf8 };
#if defined(_WIN32)
inline constexpr FileNames kMachineFileNames = FileNames::kUtf8;
#else
inline constexpr FileNames kMachineFileNames = FileNames::kBytes;
#endif

class System {
 public:
  virtual ~System() = default;

  // Prefix put before every fixed location ("/tmp/", "/reporting/PDF/", the notice program...):
  // empty on the instrument, a temporary folder in tests.
  virtual std::string Root() const = 0;
  // The current user's home (profile) folder, if one can be found.
  virtual std::optional<std::string> HomeFolder() const = 0;
  // The user's Documents folder as the system keeps it, where that may lie outside the home folder
  // (Windows follows a redirected or synced Documents folder); nothing where the system keeps none.
  virtual std::optional<std::string> DocumentsFolder() const = 0;
  // The whole file at `path` as bytes, when it is a regular file of at most `max_bytes`. The error
  // names the operation, the path and the reason, e.g. "open /tmp/t1.csv: No such file or
  // directory"; anything but a regular file, and a file over the limit, is refused unread (a
  // Status::Refusal) without waiting, as base::ReadRegularFile does.
  virtual base::Result<std::string> ReadFile(const std::string& path, uint64_t max_bytes) = 0;
  // ReadFile for a file in a fixed folder that others may write to ("/tmp/"): a symbolic link at
  // `path` is refused unread (a Status::Refusal), and what it leads to is never opened, as
  // base::ReadRegularFileNotFollowingLinks does.
  virtual base::Result<std::string> ReadFileNotFollowingLinks(const std::string& path,
                                                              uint64_t max_bytes) = 0;
  // ReadFile for a secret (a private key, a password): refused unread, as a Status::Refusal, when
  // the system lets others than its owner read or change it (on POSIX any group or other
  // permission bit, the rule ssh applies to a private key). Where files have no such bits
  // (Windows), the same as ReadFile.
  virtual base::Result<std::string> ReadPrivateFile(const std::string& path,
                                                    uint64_t max_bytes) = 0;
  // The value of the environment variable `name` (UTF-8), when it is set.
  virtual std::optional<std::string> Environment(const std::string& name) const = 0;
  // Writes `pieces`, one after another, as the file at `path`, atomically and as durably as asked,
  // as base::WriteFileAtomically does.
  virtual base::Status WriteFileAtomically(const std::string& path,
                                           const std::vector<std::string_view>& pieces,
                                           base::Durability durability) = 0;
  // The full form of `path` as the system completes a relative one (on Windows the current drive
  // and folder filled in, "." and ".." read, slashes turned into backslashes); `path` itself where
  // the program needs no such form (POSIX) or the system can make none.
  virtual std::string FullPath(const std::string& path) const { return path; }
  // Whether `path` names an existing regular file (after symbolic links).
  virtual bool IsRegularFile(const std::string& path) const = 0;
  // Creates `path` and any missing parents; an existing folder is fine.
  virtual base::Status MakeFolders(const std::string& path) = 0;
  // The file that saving to `path` should replace: where the symbolic links at `path` lead (one
  // after another, a relative one read from its own folder), so that a link stays a link; `path`
  // itself when it is no link. Links that never end (a loop) are an error, "open PATH: Too many
  // levels of symbolic links": saving over the first of them would put a file in place of a link.
  // Here: `path`, which a save replaces.
  virtual base::Result<std::string> SaveTarget(const std::string& path) const { return path; }
  // Runs `program` (absolute path, no search) with `args`, its standard streams on the null device,
  // and waits for it, at most `time_limit`: a program still running then is ended (killed). Returns
  // an empty text when it ended with status 0, otherwise one line saying why not ("exit status 3",
  // the system's reason for a failed start, the signal, or "PROGRAM did not end within 10 seconds
  // and was stopped").
  virtual std::string RunProgram(const std::string& program, const std::vector<std::string>& args,
                                 std::chrono::milliseconds time_limit) = 0;
  // The wall clock.
  virtual std::time_t Now() const = 0;
  // The local time zone, in which every date of the log and the reports is shown.
  virtual const base::TimeZone& LocalZone() const = 0;
};

// The line RunProgram gives for `program` still running after `time_limit`: "PROGRAM did not end
// within 10 seconds and was stopped" (in milliseconds when the limit is no whole number of seconds).
inline std::string StoppedProgramLine(const std::string& program,
                                      std::chrono::milliseconds time_limit) {
  const long long ms = time_limit.count();
  const std::string limit = ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds"
                                           : std::to_string(ms) + " milliseconds";
  return program + " did not end within " + limit + " and was stopped";
}

// The machine this process runs on, with the fixed folders under `root` ("" on the instrument).
std::unique_ptr<System> MakeRealSystem(std::string root);

}  // namespace cli
