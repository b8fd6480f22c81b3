/*
 * Checks the real system layer against the actual file system and user database, and the
 * password-file parser against text held in memory. The folder tests work inside a temporary
 * folder and compare the permission bits found there with what the process's umask allows. The
 * parser takes its text as an argument, so malformed entries can be tried without touching the
 * machine's own file.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cli/passwd_file.h"
#include "cli/system.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using testing_support::TempDir;

// The umask can only be read by setting it, so it is zero for a moment and then put back. It
// belongs to the whole process: a file made by another thread in between would get wider
// permissions.
mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t Permissions(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // The mask drops the file type and keeps the permission, set-id and sticky bits.
  return info.st_mode & 07777;
}

TEST(RealSystemTest, MakesMissingParentsWith0755BeforeTheUmask) {
  TempDir temp;
  std::unique_ptr<System> system = MakeRealSystem(temp.path());
  ASSERT_TRUE(system->MakeFolders(temp.path() + "/reporting/PDF/").ok());
  EXPECT_TRUE(std::filesystem::is_directory(temp.File("reporting/PDF")));
  // With a umask of 022 this stays 0755; with 077 it becomes 0700.
  const mode_t expected = 0755 & ~CurrentUmask();
  EXPECT_EQ(Permissions(temp.File("reporting")), expected);
  EXPECT_EQ(Permissions(temp.File("reporting/PDF")), expected);
}

TEST(RealSystemTest, LeavesAnExistingFolderAlone) {
  TempDir temp;
  // 0700 differs from the 0755 given to new folders, so a reset of the permissions would show.
  ASSERT_EQ(::mkdir(temp.File("kept").c_str(), 0700), 0);
  std::unique_ptr<System> system = MakeRealSystem("");
  EXPECT_TRUE(system->MakeFolders(temp.File("kept")).ok());
  EXPECT_TRUE(system->MakeFolders(temp.File("kept") + "/").ok());
  EXPECT_EQ(Permissions(temp.File("kept")), 0700u);
}

TEST(RealSystemTest, AFileInTheWayIsAnError) {
  TempDir temp;
  temp.Write("reporting", "not a folder");
  std::unique_ptr<System> system = MakeRealSystem("");
  base::Status made = system->MakeFolders(temp.File("reporting") + "/PDF/");
  ASSERT_FALSE(made.ok());
  // The message names the parent that blocked the way, not the whole path asked for.
  EXPECT_EQ(made.message(), "mkdir " + temp.File("reporting") + ": Not a directory");
}

TEST(RealSystemTest, FindsTheUsersHomeFolder) {
  struct passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') {
    GTEST_SKIP() << "this user has no password entry";
  }
  std::unique_ptr<System> system = MakeRealSystem("");
  EXPECT_EQ(system->HomeFolder(), std::optional<std::string>(entry->pw_dir));
}

TEST(PasswdFileTest, FindsTheFirstWellFormedEntryOfTheUid) {
  const std::string passwd =
      "# a comment line\n"
      "root:x:0:0:root:/root:/bin/bash\n"
      "broken:x:1000:1000\n"                          // too few fields: skipped
      "toolong:x:1000:1000:a:/a:/bin/sh:extra\n"      // too many: skipped
      "signed:x:+1000:1000::/plus:/bin/sh\n"          // not a plain number: skipped
      "ann:x:1000:1000:Ann,,,:/home/ann:/bin/bash\n"
      "again:x:1000:1000::/home/again:/bin/sh\n"
      "nohome:x:1001:1001:::/bin/sh\n"
      "last:x:1002:1002::/home/last:/bin/sh";            // no final line feed
  // For 1000, three malformed lines are passed over and ann comes before again. 1001 has an empty
  // home field, and 100 must not match as the beginning of 1000.
  const struct {
    uint64_t uid;
    std::optional<std::string> home;
  } cases[] = {
      {0, "/root"}, {1000, "/home/ann"}, {1001, std::nullopt}, {1002, "/home/last"},
      {1003, std::nullopt}, {100, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(HomeInPasswdFile(passwd, c.uid), c.home) << c.uid;
  EXPECT_EQ(HomeInPasswdFile("", 0), std::nullopt);
}

TEST(RealSystemTest, KeepsItsRoot) {
  EXPECT_EQ(MakeRealSystem("/some/root")->Root(), "/some/root");
  EXPECT_EQ(MakeRealSystem("")->Root(), "");
}

}  // namespace
}  // namespace cli
