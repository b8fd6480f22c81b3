// The language declared on a structure element: the report's own words are English in a document
// in another language; a value takes the document's language unless its letters' script shows
// another; and the script table agrees with the Unicode Character Database.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "pdfwriter/tagging/structure_tree.h"
#include "pdfwriter/tagging/text_language.h"
#include "pdfwriter/tagging/unicode_scripts.h"
#include "support/pdf_tools.h"

namespace pdf::tagging {
namespace {

TEST(LanguageOfReportWords, EnglishOnlyWhereTheDocumentIsInAnotherLanguage) {
  EXPECT_EQ(LanguageOfReportWords("de-DE"), "en");
  EXPECT_EQ(LanguageOfReportWords("fr"), "en");
  EXPECT_EQ(LanguageOfReportWords("en-US"), "");
  EXPECT_EQ(LanguageOfReportWords("EN-gb"), "");
  EXPECT_EQ(LanguageOfReportWords("en"), "");
}

TEST(LanguageOfValue, TheScriptOfMostLettersDecidesWhereTheDocumentsLanguageDoesNotWriteIt) {
  const struct {
    const char* text;
    const char* document;
    const char* expected;
  } cases[] = {
      {"Jane Doe", "de-DE", ""},                 // ASCII.
      {"Müller, Łódź, Ærø", "en-US", ""},         // Latin beyond ASCII.
      {"0.31% 2024-01-15 · —", "de-DE", ""},      // No letters.
      {"", "de-DE", ""},
      {"כהן דוד", "en-US", "he"},
      {"Ζωή Παπαδοπούλου", "de-DE", "el"},
      {"สมชาย", "en-US", "th"},
      {"김민준", "en-US", "ko"},
      {"Արամ", "en-US", "hy"},
      {"ნინო", "en-US", "ka"},
      {"山田 はなこ", "en-US", "ja"},               // Han with kana.
      {"김 金", "en-US", "ko"},                    // Han with Hangul.
      {"Петрова Ирина", "en-US", "und-Cyrl"},
      {"محمد", "en-US", "und-Arab"},
      {"王小明", "en-US", "und-Hani"},
      {"रमेश", "en-US", "und-Deva"},
      {"Петрова Ирина", "ru-RU", ""},             // The document's own script.
      {"Петрова Ирина", "sr-Latn", "und-Cyrl"},   // The tag's script subtag counts.
      {"Ζωή", "el", ""},
      {"כהן", "he-IL", ""},
      {"王小明", "zh-CN", ""},
      {"山田", "ja", ""},
      {"Jane Doe", "ru-RU", ""},                  // Latin takes the document's language.
      {"Dr. Иванов", "en-US", "und-Cyrl"},        // Most letters.
      {"Лаборант José Müller", "en-US", ""},
      {"Ζωή\xff Ltd", "en-US", "el"},             // A byte that is not UTF-8 names no letter.
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfValue(c.text, c.document), c.expected) << c.text << " in " << c.document;
  }
}

// Every range of the table, read back through ScriptOf, against the database Perl carries.
TEST(ScriptOf, AgreesWithTheUnicodeCharacterDatabase) {
  const testing_support::ToolOutput ranges = testing_support::RunTool(
      "perl -MUnicode::UCD=charscripts,prop_value_aliases -e '"
      "my $s = charscripts(); for my $n (sort keys %$s) {"
      " next if $n =~ /^(Common|Inherited|Unknown)$/; my ($c) = prop_value_aliases(\"sc\", $n);"
      " print \"$_->[0] $_->[1] $c\\n\" for @{$s->{$n}} }' 2>/dev/null");
  if (ranges.status != 0 || ranges.text.empty()) {
    GTEST_SKIP() << "Perl's Unicode::UCD is not available";
  }
  std::istringstream lines(ranges.text);
  unsigned long first = 0;
  unsigned long last = 0;
  std::string code;
  size_t checked = 0;
  while (lines >> first >> last >> code) {
    for (unsigned long point : {first, (first + last) / 2, last}) {
      ASSERT_EQ(ScriptOf(static_cast<char32_t>(point)), code) << std::hex << point;
    }
    ++checked;
  }
  EXPECT_GT(checked, 500u);
  for (char32_t shared : {U' ', U'0', U'.', U'\u0300', U'\u00B7', U'\u2014', U'\U0010FFFF'}) {
    EXPECT_EQ(ScriptOf(shared), "") << static_cast<unsigned long>(shared);
  }
}

TEST(StructureTree, AnElementDeclaresItsLanguage) {
  for (bool packed : {false, true}) {
    StructureTree tree(1, packed);
    tree.OpenPage();
    ElementInfo label;
    label.language = "en";
    label.scope = Scope::kRow;
    ElementInfo value;
    value.language = "und-Cyrl";
    value.actual_text = "Петрова";
    const ElementId header = tree.Open(0, "TH", label);
    tree.AddContent(header);
    tree.Close(header);
    const ElementId cell = tree.Open(0, "TD", value);
    tree.AddContent(cell);
    tree.Close(cell);
    const ElementId plain = tree.Open(0, "TD", {});
    tree.AddContent(plain);
    tree.Close(plain);
    tree.Finish();
    std::string text = tree.Objects().PlainObjects();
    for (const pdf::ObjectStreamPacker::ObjectStream& stream : tree.Objects().Streams()) text += stream.text;
    EXPECT_NE(text.find("/A<</O/Table/Scope/Row>>/Lang(en)>>"), std::string::npos) << text;
    EXPECT_NE(text.find("/Lang(und-Cyrl)>>"), std::string::npos) << text;
    EXPECT_EQ(text.find("/Lang()"), std::string::npos);
    size_t count = 0;
    for (size_t at = text.find("/Lang("); at != std::string::npos; at = text.find("/Lang(", at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 2u) << text;
  }
}

}  // namespace
}  // namespace pdf::tagging
