#include "cli/inputs.h"

#include <gtest/gtest.h>

#include "support/fake_system.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using cli_testing::FakeSystem;
using testing_support::TempDir;

TEST(ReadSourceTest, InlineTextIsTakenAsItIsAndPathsAreReadThroughTheSystem) {
  TempDir dir;
  FakeSystem system(dir.path());
  EXPECT_EQ(ReadSource(Source::Inline("a,b\r\n"), system).value(), "a,b\r\n");
  EXPECT_TRUE(system.files_read.empty());

  const std::string path = dir.Write("t1.csv", "x,y\n");
  EXPECT_EQ(ReadSource(Source::Path(path), system).value(), "x,y\n");
  base::Result<std::string> missing = ReadSource(Source::Path(dir.File("none.csv")), system);
  EXPECT_EQ(missing.error(), "open " + dir.File("none.csv") + ": No such file or directory");
  EXPECT_EQ(system.files_read, (std::vector<std::string>{path, dir.File("none.csv")}));
}

TEST(ReadSettingsFileTest, TheEchoIsTheSourceAndAFailedReadGivesNoLines) {
  TempDir dir;
  FakeSystem system(dir.path());
  SettingsRead block = ReadSettingsFile("Line1=A\r\nLogo=b", system);
  EXPECT_EQ(block.echo, "Line1=A\r\nLogo=b");
  EXPECT_EQ(block.lines, (std::vector<std::string>{"Line1=A", "Logo=b"}));
  EXPECT_TRUE(system.files_read.empty());

  system.read_error = "read " + dir.File("report.cfg") + ": Input/output error";
  SettingsRead failed = ReadSettingsFile(dir.File("report.cfg"), system);
  EXPECT_EQ(failed.echo, dir.File("report.cfg"));
  EXPECT_TRUE(failed.lines.empty());
  EXPECT_EQ(failed.status.message(), *system.read_error);
}

}  // namespace
}  // namespace cli
