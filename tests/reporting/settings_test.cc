/*
 * Checks how settings lines become a Settings value and how its archive, accessible and language
 * values are judged afterwards. ParseSettings stores each value as written, even one that is not
 * known. The Wants, HasUnknown and ReportLanguage functions then read the stored value, so a wrong
 * spelling shows up there and not while parsing.
 */
#include "reporting/settings.h"

#include <gtest/gtest.h>


namespace reporting {
namespace {

using Lines = std::vector<std::string>;

// Leaves out the signing fields, which have a test of their own. A new field has to be added here
// and in Show, or a wrong value in it goes unnoticed.
bool SameSettings(const Settings& a, const Settings& b) {
  return a.line1 == b.line1 && a.line2 == b.line2 && a.line3 == b.line3 && a.logo == b.logo &&
         a.location == b.location && a.archive == b.archive && a.accessible == b.accessible &&
         a.language == b.language && a.fonts == b.fonts;
}

std::string Show(const Settings& s) {
  return "{line1=\"" + s.line1 + "\" line2=\"" + s.line2 + "\" line3=\"" + s.line3 + "\" logo=\"" +
         s.logo + "\" location=\"" + s.location + "\" archive=\"" + s.archive + "\" accessible=\"" +
         s.accessible + "\" language=\"" + s.language + "\" fonts=\"" + s.fonts + "\"}";
}

// A key counts when it is found anywhere in the text before the first =, which is why Line10 and
// My Archive match. Where two keys are found, position does not decide: Line3Line1=z sets line1
// although Line3 stands first.
TEST(ParseSettingsTest, KeysAndValues) {
  struct Case {
    const char* name;
    Lines lines;
    Settings expected;  // location is always "loc" unless there are no lines.
  };
  // A value runs from the first = to the second one or the end of the line, so Line1=Archive=x
  // sets line1 to Archive. Expected values list the members in their order of declaration, and the
  // {} before /srv/fonts steps over the one between language and fonts.
  const std::vector<Case> cases = {
      {"all four keys",
       {"Line1=Acme Ltd", "Line2=1 Main Street", "Line3=Springfield", "Logo=C:\\pics\\logo.png"},
       {"Acme Ltd", "1 Main Street", "Springfield", "C:\\pics\\logo.png", "loc", "", "", ""}},
      {"blanks belong to the value", {"Line1 = Acme "}, {" Acme ", "", "", "", "loc", "", "", ""}},
      {"key text in the value does not count",
       {"Logo=C:\\Line1\\logo.png"},
       {"", "", "", "C:\\Line1\\logo.png", "loc", "", "", ""}},
      {"key contained in a longer key", {"Line10=x", " Line2 =y"},
       {"x", "y", "", "", "loc", "", "", ""}},
      {"first key text wins", {"Line3Line1=z"}, {"z", "", "", "", "loc", "", "", ""}},
      {"value ends at the second =", {"Logo=a=b.png"}, {"", "", "", "a", "loc", "", "", ""}},
      {"case matters", {"LINE1=x", "logo=y"}, {"", "", "", "", "loc", "", "", ""}},
      {"last line wins", {"Line2=a", "Line2=b"}, {"", "b", "", "", "loc", "", "", ""}},
      {"empty value empties the field", {"Line2=a", "Line2="}, {"", "", "", "", "loc", "", "", ""}},
      {"line without = sets no field", {"Line1=a", "Line1", ""},
       {"a", "", "", "", "loc", "", "", ""}},
      {"LF inside an inline line", {"Line1=A\nLine2=B"},
       {"A\nLine2", "", "", "", "loc", "", "", ""}},
      {"archive key", {"Archive=PDF/A-1b"}, {"", "", "", "", "loc", "PDF/A-1b", "", ""}},
      {"archive matched before the =",
       {"Line1=Archive=x", "My Archive=PDF/A-1b=y"},
       {"Archive", "", "", "", "loc", "PDF/A-1b", "", ""}},
      {"accessible and language keys",
       {"Accessible=PDF/UA-1", "Language=de-CH"},
       {"", "", "", "", "loc", "", "PDF/UA-1", "de-CH"}},
      {"fonts key", {"Fonts=/srv/fonts"}, {"", "", "", "", "loc", "", "", "", {}, "/srv/fonts"}},
      {"no lines leave everything empty", {}, {}},
  };
  for (const Case& c : cases) {
    Settings got = ParseSettings(c.lines, "loc");
    EXPECT_TRUE(SameSettings(got, c.expected)) << c.name << ": " << Show(got);
  }
}

TEST(ParseSettingsTest, SigningKeysEachFillTheirOwnField) {
  // The other signing keys contain the text Sign too. SignChain, SignReason and SignLocation come
  // after the Sign line here, so if they also counted as Sign they would overwrite the key with
  // their own values.
  const Settings settings =
      ParseSettings({"SignPasswordFile=/keys/pass", "Sign=/keys/key.pem", "SignChain=/keys/chain.pem",
                     "SignReason=Fit test record", "SignLocation=Line 4, Portland", "Line1=Acme"},
                    "loc");
  EXPECT_EQ(settings.signing.key, "/keys/key.pem");
  EXPECT_EQ(settings.signing.chain, "/keys/chain.pem");
  EXPECT_EQ(settings.signing.password_file, "/keys/pass");
  EXPECT_EQ(settings.signing.reason, "Fit test record");
  EXPECT_EQ(settings.signing.location, "Line 4, Portland");
  EXPECT_EQ(settings.line1, "Acme");
  EXPECT_EQ(ParseSettings({"Line1=a"}, "loc").signing.key, "");
}

TEST(ParseSettingsTest, ArchiveValues) {
  struct Case {
    const char* value;
    bool pdfa1b;
    bool unknown;
  };
  // Case is ignored but blanks are not, so a leading blank makes the value unknown. An empty value
  // asks for nothing and is neither wanted nor unknown.
  const Case cases[] = {{"PDF/A-1b", true, false}, {"pdf/a-1B", true, false},
                        {"", false, false},        {"PDF/A-2b", false, true},
                        {" PDF/A-1b", false, true}};
  for (const Case& c : cases) {
    Settings settings = ParseSettings({std::string("Archive=") + c.value}, "loc");
    EXPECT_EQ(WantsPdfA1b(settings), c.pdfa1b) << c.value;
    EXPECT_EQ(HasUnknownArchive(settings), c.unknown) << c.value;
  }
}

TEST(ParseSettingsTest, AccessibleValues) {
  struct Case {
    const char* value;
    bool pdfua1;
    bool unknown;
  };
  const Case cases[] = {{"PDF/UA-1", true, false}, {"pdf/ua-1", true, false},
                        {"", false, false},        {"PDF/UA-2", false, true},
                        {"PDF/UA-1 ", false, true}};
  for (const Case& c : cases) {
    Settings settings = ParseSettings({std::string("Accessible=") + c.value}, "loc");
    EXPECT_EQ(WantsPdfUa1(settings), c.pdfua1) << c.value;
    EXPECT_EQ(HasUnknownAccessible(settings), c.unknown) << c.value;
  }
}

TEST(ParseSettingsTest, LanguageTagsAreCheckedForShapeAndDefaultToEnUs) {
  struct Case {
    const char* value;
    const char* language;
    bool unknown;
  };
  // Parts are joined by hyphens and the first must be letters: es-419 passes, 12-AB and en_US do
  // not. A single letter fails alone, but x with a further part passes. Malformed and empty values
  // both give en-US, and HasUnknownLanguage tells the two apart.
  const Case cases[] = {{"", "en-US", false},           {"de-DE", "de-DE", false},
                        {"fr", "fr", false},            {"zh-Hant-TW", "zh-Hant-TW", false},
                        {"sr-Latn-RS", "sr-Latn-RS", false}, {"es-419", "es-419", false},
                        {"x-klingon", "x-klingon", false}, {"en_US", "en-US", true},
                        {"en-", "en-US", true},          {"-en", "en-US", true},
                        {"e", "en-US", true},            {"12-AB", "en-US", true},
                        {"en US", "en-US", true},        {"englishlanguage", "en-US", true},
                        {"x", "en-US", true}};
  for (const Case& c : cases) {
    Settings settings = ParseSettings({std::string("Language=") + c.value}, "loc");
    EXPECT_EQ(ReportLanguage(settings), c.language) << c.value;
    EXPECT_EQ(HasUnknownLanguage(settings), c.unknown) << c.value;
  }
}

TEST(ParseSettingsTest, LocationSetByAnyLine) {
  // A line without a key is enough to set the location, whereas an empty list of lines leaves it
  // empty.
  EXPECT_EQ(ParseSettings({"nothing here"}, "C:\\Reports").location, "C:\\Reports");
}

}  // namespace
}  // namespace reporting
