// Reading the settings as run control does: the source named on the console, an inline block split
// at CR LF, a file read through the machine seam and split into its lines up to the length limit.
#include "cli/inputs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "reporting/settings.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using Lines = std::vector<std::string>;
using reporting::kMaxSettingsLine;
using reporting::ParseSettings;
using reporting::Settings;
using testing_support::TempDir;

bool SameSettings(const Settings& a, const Settings& b) {
  return a.line1 == b.line1 && a.line2 == b.line2 && a.line3 == b.line3 && a.logo == b.logo &&
         a.location == b.location;
}

// Reads `source` on the real machine and prints the echo on `out`, as run control does.
SettingsRead ReadSettingsSource(const std::string& source, std::ostream& out) {
  std::unique_ptr<System> system = MakeRealSystem("");
  SettingsRead read = cli::ReadSettingsSource(source, *system);
  out << read.echo << '\n';
  return read;
}

TEST(ReadSettingsSourceTest, InlineBlockSplitsAtCrLfOnly) {
  struct Case {
    std::string block;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"Line1=A\r\nLine2=B", {"Line1=A", "Line2=B"}},
      {"Line1=A\nLine2=B", {"Line1=A\nLine2=B"}},
      {"Line1=A\r\n", {"Line1=A", ""}},
      {"Line1=A\rLine2=B", {"Line1=A\rLine2=B"}},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    SettingsRead read = ReadSettingsSource(c.block, out);
    EXPECT_TRUE(read.status.ok());
    EXPECT_EQ(read.lines, c.expected);
    EXPECT_EQ(out.str(), c.block + "\n");
  }
}

TEST(ReadSettingsSourceTest, FileReadLineByLine) {
  struct Case {
    const char* name;
    std::string content;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"LF ends", "Line1=A\nLine2=B\n", {"Line1=A", "Line2=B"}},
      {"CR LF ends", "Line1=A\r\nLine2=B\r\n", {"Line1=A", "Line2=B"}},
      {"last line without LF", "Line1=A\nLine2=B", {"Line1=A", "Line2=B"}},
      {"CR at the end of the file", "Line1=A\r", {"Line1=A"}},
      {"only one CR is removed", "Line1=A\r\r\n", {"Line1=A\r"}},
      {"empty lines inside stay", "Line1=A\n\nLine2=B\n", {"Line1=A", "", "Line2=B"}},
      {"empty file", "", {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = dir.Write("report.cfg", c.content);
    std::ostringstream out;
    SettingsRead read = ReadSettingsSource(path, out);
    EXPECT_TRUE(read.status.ok()) << c.name << ": " << read.status.message();
    EXPECT_EQ(read.lines, c.expected) << c.name;
    EXPECT_EQ(out.str(), path + "\n") << c.name;
  }
}

TEST(ReadSettingsSourceTest, MissingFileGivesNoLinesAndError) {
  TempDir dir;
  std::string path = dir.File("report.cfg");
  std::ostringstream out;
  SettingsRead read = ReadSettingsSource(path, out);
  EXPECT_TRUE(read.lines.empty());
  EXPECT_EQ(read.status.message(), "open " + path + ": No such file or directory");
  EXPECT_TRUE(SameSettings(ParseSettings(read.lines, dir.path()), Settings{}));
}

TEST(ReadSettingsSourceTest, LineLengthLimit) {
  const std::string longest(kMaxSettingsLine, 'x');
  const std::string too_long(kMaxSettingsLine + 1, 'x');
  struct Case {
    const char* name;
    std::string content;
    Lines expected;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"longest line", longest + "\nLine1=A\n", {longest, "Line1=A"}, true},
      {"longest last line without LF", "a\n" + longest, {"a", longest}, true},
      {"first line too long", too_long + "\nLine1=A\n", {}, false},
      {"third line too long",
       "Line1=A\nLine2=B\n" + too_long + "\nLine3=C\n",
       {"Line1=A", "Line2=B"},
       false},
      {"the CR counts before the LF", longest + "\r\n", {}, false},
      {"too long last line without LF", too_long, {}, false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::ostringstream out;
    SettingsRead read = ReadSettingsSource(dir.Write("report.cfg", c.content), out);
    EXPECT_EQ(read.status.ok(), c.ok) << c.name;
    EXPECT_EQ(read.lines, c.expected) << c.name;
  }
}

TEST(ReadSettingsSourceTest, TooLongLineErrorNamesTheLine) {
  TempDir dir;
  std::string path = dir.Write("report.cfg", "a\nb\n" + std::string(100000, 'x'));
  std::ostringstream out;
  SettingsRead read = ReadSettingsSource(path, out);
  EXPECT_EQ(read.status.message(), "read " + path + ": line 3 is longer than 65535 bytes");
}

TEST(ReadSettingsSourceTest, HugeSingleLineStopsAtTheLimit) {
  // 8 MiB without a line end: the reader must give up at the limit, not gather it all.
  TempDir dir;
  std::string path = dir.File("report.cfg");
  {
    std::ofstream file(path, std::ios::binary);
    std::string chunk(1 << 20, 'y');
    for (int i = 0; i < 8; ++i) file << chunk;
  }
  std::ostringstream out;
  SettingsRead read = ReadSettingsSource(path, out);
  EXPECT_FALSE(read.status.ok());
  EXPECT_TRUE(read.lines.empty());
}

TEST(ReadSettingsSourceTest, CrLfFileParsesLikeLfFile) {
  TempDir dir;
  std::ostringstream out;
  SettingsRead lf = ReadSettingsSource(dir.Write("lf.cfg", "Line1=A\nLogo=l.png\n"), out);
  SettingsRead crlf = ReadSettingsSource(dir.Write("crlf.cfg", "Line1=A\r\nLogo=l.png\r\n"), out);
  EXPECT_EQ(crlf.lines, lf.lines);
  Settings s = ParseSettings(crlf.lines, "dir");
  EXPECT_EQ(s.line1, "A");
  EXPECT_EQ(s.logo, "l.png");
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

// A settings source is decoded as a whole: UTF-8 as it is (without a byte-order mark), anything else
// as Windows-1252. Where file names are bytes the logo path keeps the bytes it was written with;
// where they are text (Windows) it is decoded like the rest. Either way it names the same file.
TEST(ReadSettingsSourceTest, SourcesAreDecodedAndTheLogoNamesItsFile) {
  struct Case {
    std::string bytes;
    std::string line1;
    std::string logo_bytes;
    base::TextEncoding source;
  };
  const std::string kLogoText = "/\xC5\x81\xC3\xB3" "d\xC5\xBA/l\xC3\xB6go.png";  // "/Łódź/lögo.png"
  const Case cases[] = {
      {"\xEF\xBB\xBFLine1=Soci\xC3\xA9t\xC3\xA9\nLogo=" + kLogoText + "\n", "Soci\xC3\xA9t\xC3\xA9",
       kLogoText, base::TextEncoding::kUtf8},
      // Windows-1252 has no Ł or ź: "/Ôódz/lögo.png" in its bytes.
      {"Line1=Soci\xE9t\xE9\nLogo=/\xD4\xF3" "dz/l\xF6go.png\n", "Soci\xC3\xA9t\xC3\xA9",
       "/\xD4\xF3" "dz/l\xF6go.png", base::TextEncoding::kWindows1252},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::ostringstream out;
    std::string block = c.bytes;  // An inline block's lines end in CR LF.
    for (size_t at = block.find('\n'); at != std::string::npos; at = block.find('\n', at + 2)) {
      block.insert(at, 1, '\r');
    }
    for (const std::string& source : {dir.Write("report.cfg", c.bytes), block}) {
      SettingsRead read = ReadSettingsSource(source, out);
      EXPECT_EQ(read.encoding, c.source) << c.bytes;
      Settings bytes = ParseSettingsRead(read, "loc", FileNames::kBytes);
      EXPECT_EQ(bytes.line1, c.line1) << c.bytes;
      EXPECT_EQ(bytes.logo, c.logo_bytes) << c.bytes;
      Settings text = ParseSettingsRead(read, "loc", FileNames::kUtf8);
      EXPECT_EQ(text.line1, c.line1) << c.bytes;
      EXPECT_EQ(text.logo, base::DecodeSource(c.logo_bytes).text) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace cli
