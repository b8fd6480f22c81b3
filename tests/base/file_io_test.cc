#include "base/file_io.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(FileIoTest, ReadsWholeFileAndReportsMissingOne) {
  TempDir dir;
  std::string bytes("a\0b\r\nc", 6);
  auto read = base::ReadFileBytes(dir.Write("f.bin", bytes));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), bytes);

  auto missing = base::ReadFileBytes(dir.File("none.csv"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "open " + dir.File("none.csv") + ": No such file or directory");

  EXPECT_FALSE(base::ReadFileBytes(dir.path()).ok());
}

TEST(FileIoTest, AtomicWriteReplacesTargetAndLeavesNoTemporaryFile) {
  for (base::Durability durability : {base::Durability::kOnStorage, base::Durability::kWithSystem}) {
    TempDir dir;
    std::string target = dir.Write("out.pdf", "old");
    ASSERT_TRUE(base::WriteFileAtomically(target, "new contents", durability).ok());
    EXPECT_EQ(base::ReadFileBytes(target).value(), "new contents");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1);
  }
}

// A file given in pieces is their bytes in order: more pieces than one system call takes, empty
// ones among them, and pieces large enough to be written in parts.
TEST(FileIoTest, AtomicWriteOfPiecesWritesThemInOrder) {
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back(i % 7 == 0 ? "" : std::to_string(i) + ",");
  texts.push_back(std::string(3 << 20, 'x'));
  texts.push_back("end");
  std::vector<std::string_view> pieces(texts.begin(), texts.end());
  std::string expected;
  for (const std::string& text : texts) expected += text;

  TempDir dir;
  const std::string target = dir.File("out.pdf");
  ASSERT_TRUE(base::WriteFileAtomically(target, pieces, base::Durability::kWithSystem).ok());
  EXPECT_EQ(base::ReadFileBytes(target).value(), expected);
  ASSERT_TRUE(base::WriteFileAtomically(target, std::vector<std::string_view>{}).ok());
  EXPECT_EQ(base::ReadFileBytes(target).value(), "");
}

TEST(FileIoTest, FailedWriteLeavesExistingTargetUntouched) {
  TempDir dir;
  // A folder where the file should be: the rename fails and nothing is left behind.
  std::filesystem::create_directory(dir.File("out.pdf"));
  EXPECT_FALSE(base::WriteFileAtomically(dir.File("out.pdf"), "x").ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("out.pdf")));

  EXPECT_FALSE(base::WriteFileAtomically(dir.File("missing/out.pdf"), "x").ok());
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// Anything but a regular file is refused before it is opened for reading: a FIFO nobody writes
// does not hold the run, a device is not read until memory runs out.
TEST(FileIoTest, OnlyRegularFilesAreRead) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_path = dir.File("sock");
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {dir.path(), "Is a directory"},
      {"/dev/zero", "not a regular file (a character device)"},
      {fifo, "not a regular file (a named pipe)"},
      {socket_path, "not a regular file (a socket)"},
  };
  for (const Case& c : cases) {
    base::Result<std::string> read = base::ReadRegularFile(c.path, 1000);
    ASSERT_FALSE(read.ok()) << c.path;
    EXPECT_EQ(read.error(), "read " + c.path + ": " + c.reason);
    EXPECT_TRUE(read.status().refused()) << c.path;
  }
  ::close(sock);
  // A missing file is an ordinary read error, not a refusal.
  base::Result<std::string> missing = base::ReadRegularFile(dir.File("none"), 1000);
  ASSERT_FALSE(missing.ok());
  EXPECT_FALSE(missing.status().refused());
}

// In a folder others may write to, a link at the name is refused whatever it leads to, while links
// in the folders above are followed; elsewhere a link is read as the file it leads to.
TEST(FileIoTest, ALinkAtTheNameIsRefusedWhereLinksAreNotFollowed) {
  TempDir dir;
  const std::string target = dir.Write("elsewhere/secret", "1,2\n");
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(dir.File("tmp"));
  std::filesystem::create_symlink(target, dir.File("tmp/to_file"));
  std::filesystem::create_symlink(fifo, dir.File("tmp/to_fifo"));
  std::filesystem::create_symlink(dir.File("tmp/to_file"), dir.File("tmp/chain"));
  std::filesystem::create_symlink(dir.File("tmp/none"), dir.File("tmp/dangling"));
  std::filesystem::create_symlink(dir.File("tmp/loop"), dir.File("tmp/loop"));
  for (const char* name : {"tmp/to_file", "tmp/to_fifo", "tmp/chain", "tmp/dangling", "tmp/loop"}) {
    const std::string path = dir.File(name);
    base::Result<std::string> read = base::ReadRegularFileNotFollowingLinks(path, 1000);
    ASSERT_FALSE(read.ok()) << name;
    EXPECT_EQ(read.error(), "read " + path + ": not a regular file (a symbolic link, which is not "
                            "followed)");
    EXPECT_TRUE(read.status().refused()) << name;
  }
  std::filesystem::create_directory_symlink(dir.File("elsewhere"), dir.File("folder_link"));
  base::Result<std::string> through_folder =
      base::ReadRegularFileNotFollowingLinks(dir.File("folder_link/secret"), 1000);
  ASSERT_TRUE(through_folder.ok()) << through_folder.error();
  EXPECT_EQ(through_folder.value(), "1,2\n");
  EXPECT_EQ(base::ReadRegularFile(dir.File("tmp/to_file"), 1000).value(), "1,2\n");
}

TEST(FileIoTest, SizeLimitIsCheckedBeforeReading) {
  TempDir dir;
  EXPECT_EQ(base::ReadRegularFile(dir.Write("ten", "0123456789"), 10).value(), "0123456789");
  base::Result<std::string> over = base::ReadRegularFile(dir.File("ten"), 9);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "read " + dir.File("ten") + ": file too large: 10 bytes, the limit is 9 bytes");
  EXPECT_TRUE(over.status().refused());
  // A sparse file of 64 GiB takes no disk room; it is refused by its size alone, unread.
  const std::string huge = dir.Write("huge", "");
  ASSERT_EQ(::truncate(huge.c_str(), 64ll << 30), 0);
  base::Result<std::string> refused = base::ReadRegularFile(huge, 1 << 20);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(),
            "read " + huge + ": file too large: 68719476736 bytes, the limit is 1048576 bytes");
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Sets the umask for one scope.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// A new file gets 0666 less the umask; a replaced file keeps its own mode whatever the umask.
TEST(FileIoTest, SavedFilesGetTheModeAnOrdinaryCreateGivesOrKeepTheirs) {
  struct Case {
    mode_t umask;
    std::optional<mode_t> existing;  // The mode of a file already there.
    mode_t expected;
  };
  const std::vector<Case> cases = {
      {022, std::nullopt, 0644}, {077, std::nullopt, 0600}, {002, std::nullopt, 0664},
      {022, 0600, 0600},         {077, 0644, 0644},         {022, 0640, 0640},
      {000, 0400, 0400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << " existing "
                                    << (c.existing ? *c.existing : 0));
    TempDir dir;
    const std::string target = dir.File("r1.pdf");
    if (c.existing) {
      dir.Write("r1.pdf", "old");
      ASSERT_EQ(::chmod(target.c_str(), *c.existing), 0);
    }
    ScopedUmask mask(c.umask);
    ASSERT_TRUE(base::WriteFileAtomically(target, "new").ok());
    EXPECT_EQ(ModeOf(target), c.expected);
    EXPECT_EQ(std::filesystem::file_size(target), 3u);
  }
}

// The replaced file's group stays (where the system allows the change: always for root, for other
// users when they belong to the group).
TEST(FileIoTest, AReplacedFileKeepsItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file any group";
  TempDir dir;
  const std::string target = dir.Write("r1.pdf", "old");
  constexpr gid_t kGroup = 4321;
  ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), kGroup), 0);
  ASSERT_TRUE(base::WriteFileAtomically(target, "new").ok());
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_gid, kGroup);
}

}  // namespace
