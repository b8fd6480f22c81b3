// Text reaches the page as the user typed it: composed accents, characters that draw nothing left
// out, right-to-left runs drawn in visual order but copied in typed order, and a "{nb}" in a text
// kept as typed unless the text is the document's own page-count text. Each PDF is read back with
// pdftotext.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pdfwriter/layout/bidi_text.h"
#include "pdfwriter/layout/document.h"
#include "pdfwriter/layout/unicode_text.h"
#include "support/pdf_tools.h"
#include "support/save_to_file.h"
#include "support/temp_dir.h"
#include "support/utf8_document.h"

namespace pdf {
namespace {

using testing_support::CopiedText;
using testing_support::ListFonts;
using testing_support::SaveToFile;
using testing_support::TempDir;
using testing_support::Utf8Document;

const std::string kShalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";        // shalom, as typed
const std::string kShalomDrawn = "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9";   // its letters left to right

// --- Drawn and copied -----------------------------------------------------------------------------

struct TypedCase {
  const char* name;
  friend void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }
  std::string typed;
  std::string copied;          // What pdftotext gives back.
  bool standard_font = false;  // Drawn in Times alone, no face embedded.
};

class TextAsTypedTest : public ::testing::TestWithParam<TypedCase> {
 protected:
  void SetUp() override {
    if (!testing_support::HaveProgram("pdftotext") || !testing_support::HaveProgram("pdffonts")) {
      GTEST_SKIP() << "poppler-utils not installed";
    }
  }
  TempDir dir_;
};

TEST_P(TextAsTypedTest, DrawsAndCopiesAsTheUserMeantIt) {
  const TypedCase& c = GetParam();
  Document doc = Utf8Document();
  // What draws nothing takes no room: the text is as wide as what it shows.
  EXPECT_DOUBLE_EQ(doc.TextWidth(c.typed), doc.TextWidth(c.copied));
  doc.Write(12, c.typed);
  const std::string path = dir_.File("typed.pdf");
  ASSERT_TRUE(SaveToFile(doc, path).ok());
  EXPECT_EQ(CopiedText(path), c.copied);
  const std::vector<std::string> fonts = ListFonts(path);
  EXPECT_EQ(fonts.size() == 1 && fonts[0].find("Times-Roman") != std::string::npos,
            c.standard_font)
      << (fonts.empty() ? "" : fonts[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextAsTypedTest,
    ::testing::Values(
        TypedCase{"DecomposedAccentsAreComposed", "Zoe\xCC\x88 Mu\xCC\x88ller", "Zo\xC3\xAB M\xC3\xBCller",
                  true},
        TypedCase{"DecomposedLettersBeyondWindows1252AreComposed", "Lukasz Z\xCC\x87o\xCC\x81\xC5\x82\xC4\x87",
                  "Lukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87"},
        TypedCase{"ZeroWidthSpaceAndJoinersDrawNothing",
                  "Zo\xE2\x80\x8B\xC3\xAB\xE2\x80\x8C\xE2\x80\x8D Ann", "Zo\xC3\xAB Ann", true},
        TypedCase{"WordJoinerAndInvisibleOperatorsDrawNothing", "A\xE2\x81\xA0" "B\xE2\x81\xA4" "C",
                  "ABC", true},
        TypedCase{"VariationSelectorsDrawNothing", "OK\xEF\xB8\x8F", "OK", true},
        TypedCase{"AByteOrderMarkInsideDrawsNothing", "Jo\xEF\xBB\xBFse", "Jose", true},
        TypedCase{"BidiControlsAreAppliedAndDrawNothing", "\xE2\x80\xAA" "Ann\xE2\x80\xAC", "Ann"},
        // Drawn in visual order; the reader puts the letters back in reading order.
        TypedCase{"HebrewCopiesInTypedOrder", kShalom, kShalom},
        TypedCase{"HebrewAfterLatinCopiesInTypedOrder", "Cohen " + kShalom, "Cohen " + kShalom}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// --- Visual order -----------------------------------------------------------------------------------

struct OrderCase {
  const char* name;
  friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
  std::string typed;
  std::string drawn;  // Left to right.
};

class VisualOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(VisualOrderTest, RightToLeftRunsAreDrawnReversed) {
  EXPECT_EQ(VisualOrder(GetParam().typed), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VisualOrderTest,
    ::testing::Values(
        OrderCase{"HebrewWord", kShalom, kShalomDrawn},
        OrderCase{"LatinBeforeHebrew", "Cohen " + kShalom, "Cohen " + kShalomDrawn},
        OrderCase{"NumbersStayLeftToRight", kShalom + " 123", "123 " + kShalomDrawn},
        OrderCase{"LatinInsideHebrewStaysLeftToRight", kShalom + " Cohen", "Cohen " + kShalomDrawn},
        OrderCase{"BracketsAreMirrored", "(" + kShalom + ")", "(" + kShalomDrawn + ")"},
        OrderCase{"AnOverrideIsAppliedAndLeftOut", "\xE2\x80\xAE" "abc\xE2\x80\xAC", "cba"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(VisualOrder, OnlyRightToLeftTextOrBidiControlsNeedIt) {
  EXPECT_FALSE(NeedsReordering("Zo\xC3\xAB \xD0\x98\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0"));
  EXPECT_TRUE(NeedsReordering("Cohen " + kShalom));
  EXPECT_TRUE(NeedsReordering("\xE2\x80\xAE" "abc"));
}

TEST(CharacterEnd, KeepsMarksWithTheirLetter) {
  const std::string text = "e\xCC\x88x";
  EXPECT_EQ(CharacterEnd(text, 0), 3u);
  EXPECT_EQ(CharacterEnd(text, 3), 4u);
  EXPECT_EQ(CharacterEnd("\xFF" "a", 0), 1u);  // A byte that is no UTF-8 is a character.
}

// --- Marks stacked beyond any script's need ---------------------------------------------------

std::string Repeated(const std::string& text, size_t times) {
  std::string repeated;
  for (size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

const std::string kAcute = "\xCC\x81";      // U+0301, combining class 230
const std::string kCedilla = "\xCC\xA7";    // U+0327, combining class 202
const std::string kJoiner = "\xCD\x8F";     // U+034F COMBINING GRAPHEME JOINER
const std::string kDialytikaTonos = "\xCD\x84";  // U+0344: two marks in its decomposition

// A joiner goes after every 30 marks in a row, counted as they decompose; runs of 30 or fewer, and
// so every ordinary text, stay as they are.
TEST(StreamSafe, PutsAJoinerAfterEveryThirtyMarksInARow) {
  struct Case {
    const char* name;
    std::string text;
    std::string safe;
  };
  const std::vector<Case> cases = {
      {"ordinary text", "Zoe\xCC\x88 \xD7\xA9\xD7\x9C", "Zoe\xCC\x88 \xD7\xA9\xD7\x9C"},
      {"thirty marks", "a" + Repeated(kAcute, 30), "a" + Repeated(kAcute, 30)},
      {"thirty-one marks", "a" + Repeated(kAcute, 31), "a" + Repeated(kAcute, 30) + kJoiner + kAcute},
      {"a letter starts a new run", Repeated("a" + Repeated(kAcute, 20), 3),
       Repeated("a" + Repeated(kAcute, 20), 3)},
      {"a mark that decomposes to two counts two", "a" + Repeated(kDialytikaTonos, 15) + kAcute,
       "a" + Repeated(kDialytikaTonos, 15) + kJoiner + kAcute},
      {"sixty-one marks", Repeated(kCedilla, 61),
       Repeated(kCedilla, 30) + kJoiner + Repeated(kCedilla, 30) + kJoiner + kCedilla},
  };
  for (const Case& c : cases) EXPECT_EQ(StreamSafe(c.text), c.safe) << c.name;
}

// One letter with 96,000 acute accents and then 96,000 cedillas is composed whole (its first accent
// into the letter, the rest kept), with no joiner left in what is drawn.
TEST(StreamSafe, AHugeStackOfMarksIsComposed) {
  const std::string text = "a" + Repeated(kAcute, 96'000) + Repeated(kCedilla, 96'000);
  const std::string drawn = ComposedForDrawing(text);
  EXPECT_EQ(drawn.substr(0, 2), "\xC3\xA1");  // U+00E1
  EXPECT_EQ(drawn.find(kJoiner), std::string::npos);
  EXPECT_EQ(drawn.size(), 2 + 2 * (2 * 96'000 - 1));
}

// --- The page-count alias ------------------------------------------------------------------------

struct AliasCase {
  const char* name;
  friend void PrintTo(const AliasCase& c, std::ostream* out) { *out << c.name; }
  std::string text;
  bool page_count_text;  // Drawn as the document's own page-count text.
  bool reserved_only;    // The alias is reserved while drawing and set only at the end.
  std::string copied;
};

class PageCountAliasTest : public ::testing::TestWithParam<AliasCase> {
 protected:
  void SetUp() override {
    if (!testing_support::HaveProgram("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
  }
  TempDir dir_;
};

TEST_P(PageCountAliasTest, OnlyPageCountTextShowsTheCount) {
  const AliasCase& c = GetParam();
  Document doc = Utf8Document();
  if (c.reserved_only) {
    doc.ReservePageCountAlias("{nb}");
  } else {
    doc.AliasPageCount("{nb}");
  }
  doc.SetPageCountText(c.page_count_text);
  doc.Write(12, c.text);
  doc.SetPageCountText(false);
  doc.AddPage();
  if (c.reserved_only) doc.AliasPageCount("{nb}");
  const std::string path = dir_.File("alias.pdf");
  ASSERT_TRUE(SaveToFile(doc, path).ok());
  EXPECT_EQ(CopiedText(path), c.copied);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PageCountAliasTest,
    ::testing::Values(
        AliasCase{"DataKeepsTheMarker", "Doe{nb}J", false, false, "Doe{nb}J"},
        AliasCase{"DataKeepsEveryMarker", "Seal {nb} ok {nb}", false, false, "Seal {nb} ok {nb}"},
        AliasCase{"DataInAFaceKeepsTheMarker", "\xC5\x81ukasz {nb}", false, false,
                  "\xC5\x81ukasz {nb}"},
        AliasCase{"PageCountTextShowsTheCount", "Page 1/{nb}", true, false, "Page 1/2"},
        AliasCase{"PageCountTextInAFaceShowsTheCount", "\xC5\x81ukasz {nb}", true, false,
                  "\xC5\x81ukasz 2"},
        AliasCase{"DataBeforeALateAliasKeepsTheMarker", "Doe{nb}J", false, true, "Doe{nb}J"},
        AliasCase{"PageCountTextBeforeALateAliasShowsTheCount", "Page 1/{nb}", true, true,
                  "Page 1/2"}),
    [](const ::testing::TestParamInfo<AliasCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pdf
