// WrapText cuts between characters, never inside one, and measures each line as the writer draws it.
#include "reporting/text_wrap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "pdfwriter/layout/document.h"

namespace reporting {
namespace {

// Neither WrapText nor TextWidth is told a font, so the one set here on the document decides the
// widths measured.
pdf::Document Utf8Document() {
  pdf::Document doc(pdf::Orientation::kPortrait);
  doc.SetTextEncoding(base::TextEncoding::kUtf8);
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 11);
  return doc;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The first `words` words of `text`.
std::string FirstWords(const std::string& text, int words) {
  // Each step finds the next blank, and the cut leaves that blank out. When words equals the
  // number of words, find returns npos and the whole text is taken; a larger count would wrap npos
  // + 1 to 0 and start over.
  size_t end = 0;
  for (int i = 0; i < words; ++i) end = text.find(' ', end + 1);
  return text.substr(0, end);
}

// The literal is split after \xBC because the f of the next letters is a hex digit and would be
// read as part of the escape.
const std::string kGerman =
    "Atemschutzger\xC3\xA4tetr\xC3\xA4ger pr\xC3\xBC" "fte die Maske vor dem Einsatz sehr "
    "gr\xC3\xBCndlich und sorgf\xC3\xA4ltig auf Dichtheit";
const std::string kDecomposedE = "e\xCC\x88";  // e and a combining diaeresis: one letter.
const std::string kHebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // shalom

struct WrapCase {
  const char* name;
  // GoogleTest finds this through its argument's type and prints the case's name in place of its
  // raw bytes.
  friend void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }
  std::string text;
  double width;             // 0: as wide as `first_line`.
  std::string first_line;   // Expected first line; empty: not checked.
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksBetweenCharactersAndEveryLineFitsAsDrawn) {
  const WrapCase& c = GetParam();
  pdf::Document doc = Utf8Document();
  // Measuring the expected first line gives a width it fills exactly, so the case does not depend
  // on font figures written into the test.
  const double width = c.width > 0 ? c.width : doc.TextWidth(c.first_line);
  const std::vector<std::string> lines = WrapText(doc, c.text, width);
  ASSERT_FALSE(lines.empty());
  if (!c.first_line.empty()) {
    EXPECT_EQ(lines[0], c.first_line);
  }
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_TRUE(base::IsValidUtf8(line)) << line;
    // The small margin absorbs rounding in the sums of character widths.
    EXPECT_LE(doc.TextWidth(line), width + 1e-6) << line;
    // No line starts with a mark that belongs to the letter before it.
    EXPECT_NE(line.rfind("\xCC\x88", 0), 0u) << line;
    joined += line;
  }
  // Blanks may be dropped where a line breaks, so both sides are compared without them; other
  // characters must all survive in order.
  std::string without_blanks = c.text;
  std::erase(without_blanks, ' ');
  std::erase(joined, ' ');
  EXPECT_EQ(joined, without_blanks);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. Cases with a width of their own leave first_line empty and check just the general
// rules.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTextTest,
    ::testing::Values(
        WrapCase{"AsciiBreaksAtTheLastBlankThatFits",
                 "Bending over to touch the toes, then standing up again slowly", 0,
                 "Bending over to touch the toes,"},
        WrapCase{"Utf8WordsAreMeasuredAsTheirLetters", kGerman, 0, FirstWords(kGerman, 9)},
        WrapCase{"AWordOfAccentedLettersIsCutBetweenLetters", Repeat("\xC3\xA9", 45), 60, ""},
        WrapCase{"ALetterWithASeparateAccentIsNeverCut", Repeat(kDecomposedE, 40), 50, ""},
        WrapCase{"LettersBeyondWindows1252AreMeasuredInTheirFace",
                 Repeat(kHebrew + " ", 12) + "Cohen", 80, ""}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// A text exactly as wide as the limit still fits. An empty text gives one empty line, not an empty
// list.
TEST(WrapText, ATextThatFitsIsOneLineUnchanged) {
  pdf::Document doc = Utf8Document();
  const std::string text = "Jos\xC3\xA9 M\xC3\xBCller";
  EXPECT_EQ(WrapText(doc, text, doc.TextWidth(text)), std::vector<std::string>{text});
  EXPECT_EQ(WrapText(doc, "", 10), std::vector<std::string>{""});
}

}  // namespace
}  // namespace reporting
