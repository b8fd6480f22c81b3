#include "cli/inputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "reporting/settings.h"

#include "support/fake_system.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using cli_testing::FakeSystem;
using testing_support::TempDir;

TEST(ReadSourceTest, InlineTextIsTakenAsItIsAndPathsAreReadThroughTheSystem) {
  TempDir dir;
  FakeSystem system(dir.path());
  EXPECT_EQ(ReadSource(Source::Inline("a,b\r\n"), 1000, system).value(), "a,b\r\n");
  EXPECT_TRUE(system.files_read.empty());

  const std::string path = dir.Write("t1.csv", "x,y\n");
  EXPECT_EQ(ReadSource(Source::Path(path), 1000, system).value(), "x,y\n");
  base::Result<std::string> missing = ReadSource(Source::Path(dir.File("none.csv")), 1000, system);
  EXPECT_EQ(missing.error(), "open " + dir.File("none.csv") + ": No such file or directory");
  EXPECT_EQ(system.files_read, (std::vector<std::string>{path, dir.File("none.csv")}));
}

TEST(ReadSettingsSourceTest, TheEchoIsTheSourceAndAFailedReadGivesNoLines) {
  TempDir dir;
  FakeSystem system(dir.path());
  SettingsRead block = ReadSettingsSource("Line1=A\r\nLogo=b", system);
  EXPECT_EQ(block.echo, "Line1=A\r\nLogo=b");
  EXPECT_EQ(block.lines, (std::vector<std::string>{"Line1=A", "Logo=b"}));
  EXPECT_TRUE(system.files_read.empty());

  system.read_error = "read " + dir.File("report.cfg") + ": Input/output error";
  SettingsRead failed = ReadSettingsSource(dir.File("report.cfg"), system);
  EXPECT_EQ(failed.echo, dir.File("report.cfg"));
  EXPECT_TRUE(failed.lines.empty());
  EXPECT_EQ(failed.status.message(), *system.read_error);
}

// `utf8` as UTF-16 with its byte-order mark, in either order.
std::string Utf16(const std::string& utf8, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t code = base::NextCodePoint(utf8, pos);
    std::u16string units;
    if (code < 0x10000) {
      units = {static_cast<char16_t>(code)};
    } else {
      units = {static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)),
               static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF))};
    }
    for (char16_t unit : units) {
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
  }
  return bytes;
}

// Test data is UTF-8 inside the program, whatever its source was written in; a UTF-8 byte-order
// mark is no part of the first field, bytes that are no UTF-8 are Windows-1252 characters, and a
// UTF-16 byte-order mark makes the source UTF-16.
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
      {Utf16("\xC5\x81ukasz,1", false), "\xC5\x81ukasz,1", base::TextEncoding::kUtf16},
      {Utf16("\xC5\x81ukasz,1", true), "\xC5\x81ukasz,1", base::TextEncoding::kUtf16},
  };
  TempDir dir;
  FakeSystem system(dir.path());
  for (const Case& c : cases) {
    for (const Source& source : {Source::Path(dir.Write("data.csv", c.bytes)), Source::Inline(c.bytes)}) {
      base::Result<base::DecodedText> read = ReadTextSource(source, 1000, system);
      ASSERT_TRUE(read.ok());
      EXPECT_EQ(read.value().text, c.text) << c.bytes;
      EXPECT_EQ(read.value().original, c.original) << c.bytes;
    }
  }
}

// Settings and signatures saved as UTF-16 read like their UTF-8; a signature's UTF-8 mark goes too.
TEST(ReadSettingsSourceTest, Utf16SettingsAndSignaturesReadLikeTheirUtf8) {
  const std::string settings = "Line1=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\nLogo=/logos/\xC5\x81\xC3\xB3" "d\xC5\xBA.png\r\n";
  const std::string signature = "12,34\r\n56,78\n\n90,12";
  TempDir dir;
  FakeSystem system(dir.path());
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    SettingsRead read =
        ReadSettingsSource(dir.Write("report.cfg", Utf16(settings, big_endian)), system);
    EXPECT_TRUE(read.status.ok()) << read.status.message();
    EXPECT_EQ(read.encoding, base::TextEncoding::kUtf16);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"Line1=\xC5\x81\xC3\xB3" "d\xC5\xBA",
                                                    "Logo=/logos/\xC5\x81\xC3\xB3" "d\xC5\xBA.png"}));
    for (FileNames names : {FileNames::kBytes, FileNames::kUtf8}) {
      EXPECT_EQ(ParseSettingsRead(read, "loc", names).logo,
                "/logos/\xC5\x81\xC3\xB3" "d\xC5\xBA.png");
    }

    base::Result<std::string> text =
        ReadSignatureText(Source::Path(dir.Write("sig", Utf16(signature, big_endian))), system);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(), signature);
  }
  base::Result<std::string> marked =
      ReadSignatureText(Source::Path(dir.Write("sig", "\xEF\xBB\xBF" + signature)), system);
  EXPECT_EQ(marked.value(), signature);
  EXPECT_EQ(ReadSignatureText(Source::Inline(signature), system).value(), signature);
}

// A path is read only when it names a regular file within the limit given; anything else is refused
// unread, and a FIFO nobody writes does not hold the run.
TEST(ReadSourceTest, OnlyRegularFilesWithinTheLimitAreRead) {
  TempDir dir;
  FakeSystem system(dir.path());
  const std::string fifo = dir.File("fifo.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadSource(Source::Path(dir.Write("t1.csv", "x,y\n")), 4, system).value(), "x,y\n");
  struct Case {
    std::string path;
    std::string error;
  };
  const std::vector<Case> cases = {
      {dir.File("t1.csv"),
       "read " + dir.File("t1.csv") + ": file too large: 4 bytes, the limit is 3 bytes"},
      {fifo, "read " + fifo + ": not a regular file (a named pipe)"},
      {"/dev/zero", "read /dev/zero: not a regular file (a character device)"},
      {dir.path(), "read " + dir.path() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    base::Result<std::string> read = ReadSource(Source::Path(c.path), 3, system);
    ASSERT_FALSE(read.ok()) << c.path;
    EXPECT_EQ(read.error(), c.error);
    EXPECT_TRUE(read.status().refused()) << c.path;
  }
}

// A settings argument that holds "=" is an inline block unless it names an existing regular file;
// a settings file over its limit, or no regular file, is refused unread.
TEST(ReadSettingsSourceTest, AFileWhoseNameHoldsAnEqualsSignIsReadAsAFile) {
  TempDir dir;
  FakeSystem system(dir.path());
  const std::string named = dir.Write("a=b/report.cfg", "Line1=From the file\n");
  SettingsRead read = ReadSettingsSource(named, system);
  EXPECT_EQ(read.lines, (std::vector<std::string>{"Line1=From the file"}));
  EXPECT_EQ(system.files_read, (std::vector<std::string>{named}));
  // A name of no file stays an inline block, as does the folder.
  EXPECT_EQ(ReadSettingsSource(dir.File("a=b/none.cfg"), system).lines.size(), 1u);
  EXPECT_EQ(ReadSettingsSource(dir.File("a=b"), system).lines.size(), 1u);

  const std::string huge = dir.Write("huge.cfg", "Line1=A\n");
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(reporting::kMaxSettingsBytes + 1)), 0);
  SettingsRead refused = ReadSettingsSource(huge, system);
  EXPECT_TRUE(refused.lines.empty());
  EXPECT_EQ(refused.status.message(),
            "read " + huge + ": file too large: 1048577 bytes, the limit is 1048576 bytes");
  EXPECT_TRUE(refused.status.refused());
}

}  // namespace
}  // namespace cli
