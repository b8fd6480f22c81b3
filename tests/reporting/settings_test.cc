#include "reporting/settings.h"

#include <gtest/gtest.h>


namespace reporting {
namespace {

using Lines = std::vector<std::string>;

bool SameSettings(const Settings& a, const Settings& b) {
  return a.l1 == b.l1 && a.l2 == b.l2 && a.l3 == b.l3 && a.logo == b.logo &&
         a.location == b.location;
}

std::string Show(const Settings& s) {
  return "{l1=\"" + s.l1 + "\" l2=\"" + s.l2 + "\" l3=\"" + s.l3 + "\" logo=\"" + s.logo +
         "\" location=\"" + s.location + "\"}";
}

TEST(ParseSettingsTest, KeysAndValues) {
  struct Case {
    const char* name;
    Lines lines;
    Settings expected;  // location is always "loc" unless there are no lines.
  };
  const std::vector<Case> cases = {
      {"all four keys",
       {"Line1=Acme Ltd", "Line2=1 Main Street", "Line3=Springfield", "Logo=C:\\pics\\logo.png"},
       {"Acme Ltd", "1 Main Street", "Springfield", "C:\\pics\\logo.png", "loc"}},
      {"blanks belong to the value", {"Line1 = Acme "}, {" Acme ", "", "", "", "loc"}},
      {"key text in the value does not count",
       {"Logo=C:\\Line1\\logo.png"},
       {"", "", "", "C:\\Line1\\logo.png", "loc"}},
      {"key contained in a longer key", {"Line10=x", " Line2 =y"}, {"x", "y", "", "", "loc"}},
      {"first key text wins", {"Line3Line1=z"}, {"z", "", "", "", "loc"}},
      {"value ends at the second =", {"Logo=a=b.png"}, {"", "", "", "a", "loc"}},
      {"case matters", {"LINE1=x", "logo=y"}, {"", "", "", "", "loc"}},
      {"last line wins", {"Line2=a", "Line2=b"}, {"", "b", "", "", "loc"}},
      {"empty value empties the field", {"Line2=a", "Line2="}, {"", "", "", "", "loc"}},
      {"line without = sets no field", {"Line1=a", "Line1", ""}, {"a", "", "", "", "loc"}},
      {"LF inside an inline line", {"Line1=A\nLine2=B"}, {"A\nLine2", "", "", "", "loc"}},
      {"no lines leave everything empty", {}, {}},
  };
  for (const Case& c : cases) {
    Settings got = ParseSettings(c.lines, "loc");
    EXPECT_TRUE(SameSettings(got, c.expected)) << c.name << ": " << Show(got);
  }
}

TEST(ParseSettingsTest, LocationSetByAnyLine) {
  EXPECT_EQ(ParseSettings({"nothing here"}, "C:\\Reports").location, "C:\\Reports");
}

}  // namespace
}  // namespace reporting

namespace reporting {
namespace {

// A settings source is decoded as a whole: UTF-8 as it is (without a byte-order mark), anything else
// as Windows-1252; the logo path keeps the bytes it was written with, so it names the same file.
TEST(ReadSettingsFileTest, SourcesAreDecodedAndTheLogoKeepsItsBytes) {
  struct Case {
    std::string bytes;
    std::string l1;
    std::string logo;
    base::TextEncoding source;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFLine1=Soci\xC3\xA9t\xC3\xA9\nLogo=/l\xC3\xB6go.png\n", "Soci\xC3\xA9t\xC3\xA9",
       "/l\xC3\xB6go.png", base::TextEncoding::kUtf8},
      {"Line1=Soci\xE9t\xE9\nLogo=/l\xF6go.png\n", "Soci\xC3\xA9t\xC3\xA9", "/l\xF6go.png",
       base::TextEncoding::kWindows1252},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::ostringstream out;
    std::string block = c.bytes;  // An inline block's lines end in CR LF.
    for (size_t at = block.find('\n'); at != std::string::npos; at = block.find('\n', at + 2)) {
      block.insert(at, "\r");
    }
    for (const std::string& source : {dir.Write("report.cfg", c.bytes), block}) {
      SettingsLines read = ReadSettingsFile(source, out);
      EXPECT_EQ(read.encoding, c.source) << c.bytes;
      Settings settings = ParseSettings(read.lines, "loc", read.encoding);
      EXPECT_EQ(settings.l1, c.l1) << c.bytes;
      EXPECT_EQ(settings.logo, c.logo) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace reporting
