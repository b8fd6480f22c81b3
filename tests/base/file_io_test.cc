#include "base/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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
  TempDir dir;
  std::string target = dir.Write("out.pdf", "old");
  ASSERT_TRUE(base::WriteFileAtomically(target, "new contents").ok());
  EXPECT_EQ(base::ReadFileBytes(target).value(), "new contents");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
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

}  // namespace
