// Whole-file reading and atomic file replacement, the two disk operations every layer shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace base {

// Reads the whole file at `path` as bytes, provided it is a regular file of at most `max_bytes`.
// Opening never blocks and never reads a device: a folder, a device, a FIFO or a socket is refused
// before it is opened for reading, and so is a file larger than the limit, before any of it is read.
// Errors name the operation and the path, then the reason: "open /tmp/t1.csv: No such file or
// directory", "read /tmp/t1.csv: Is a directory", "read /dev/zero: not a regular file (a character
// device)", "read /tmp/t1.csv: file too large: 300000000 bytes, the limit is 268435456 bytes".
// Refusals (not a regular file, too large) are Status::Refusal errors.
Result<std::string> ReadRegularFile(const std::string& path, uint64_t max_bytes);

// ReadRegularFile for a file in a folder that others may write to: a symbolic link at `path` is not
// followed but refused ("read /tmp/t1.csv: not a regular file (a symbolic link, which is not
// followed)", a Status::Refusal), and whatever it leads to is never opened. Links in the folders
// above it are followed as usual.
Result<std::string> ReadRegularFileNotFollowingLinks(const std::string& path, uint64_t max_bytes);

// ReadRegularFile without a size limit of its own (only what memory allows).
Result<std::string> ReadFileBytes(const std::string& path);

// How far a write goes before it counts as done.
enum class Durability {
  kOnStorage,  // Flushed to the storage device before the rename: survives a power cut.
  kWithSystem,  // Handed to the operating system, which writes it back in its own time.
};

// Writes `bytes` to `path` atomically: the data goes to a temporary file beside the target, is flushed
// to disk (kOnStorage) and then renamed over the target. Readers see the old file or the whole new
// one, never a part. On any failure the temporary file is removed, an existing target is left
// untouched, and the error is returned.
//
// File modes (POSIX): a new file gets what an ordinary create gives (0666 less the umask); a file
// that replaces an existing regular file keeps that file's permission bits, and its owner and group
// where the system allows. The temporary file is created no more open than the final file and only
// takes the final mode just before the rename.
Status WriteFileAtomically(const std::string& path, const std::string& bytes,
                           Durability durability = Durability::kOnStorage);
// The same for a file whose bytes are `pieces`, one after another: a file made mostly of parts held
// elsewhere is written from where they are, without first being copied into one buffer.
Status WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& pieces,
                           Durability durability = Durability::kOnStorage);

}  // namespace base
