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

// Test data is UTF-8 inside the program, whatever its source was written in; a UTF-8 byte-order
// mark is no part of the first field, and bytes that are no UTF-8 are Windows-1252 characters.
TEST(ReadTextSourceTest, SourcesAreDecodedToUtf8) {
  struct Case {
    std::string bytes;
    std::string text;
    base::TextEncoding original;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFname,1", "name,1", base::TextEncoding::kUtf8},
      {"Jos\xC3\xA9,1", "Jos\xC3\xA9,1", base::TextEncoding::kUtf8},
      {"Jos\xE9,1", "Jos\xC3\xA9,1", base::TextEncoding::kWindows1252},
      {"\x80\x81,1", "\xE2\x82\xAC\xC2\x81,1", base::TextEncoding::kWindows1252},
  };
  TempDir dir;
  FakeSystem system(dir.path());
  for (const Case& c : cases) {
    for (const Source& source : {Source::Path(dir.Write("data.csv", c.bytes)), Source::Inline(c.bytes)}) {
      base::Result<base::DecodedText> read = ReadTextSource(source, system);
      ASSERT_TRUE(read.ok());
      EXPECT_EQ(read.value().text, c.text) << c.bytes;
      EXPECT_EQ(read.value().original, c.original) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace cli
