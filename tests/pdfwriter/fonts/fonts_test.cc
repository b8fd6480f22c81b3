/*
 * Checks the metrics of the standard PDF fonts: a family and a style lead through FindBaseFont to
 * a font whose width table is indexed by byte code, and WinAnsiGlyphName names the glyph that a
 * Windows-1252 code draws. The last two tests run the generator as a separate program: one
 * compares its output byte for byte with the committed table, the other expects it to fail on a
 * directory without AFM files.
 */
#include "pdfwriter/fonts/standard_font_metrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace pdf {
namespace {

TEST(BaseFontTest, WidthsByByteCode) {
  struct Case {
    std::string_view family;
    FontStyle style;
    unsigned char code;
    uint16_t width;
  };
  // Widths are in thousandths of the font size, so an A of 722 is 7.22 points wide at 10 points.
  // Lookup goes by byte, not by character: the UTF-8 bytes C3 A9 of one accented letter would
  // measure 722 + 760 = 1482.
  const std::vector<Case> cases = {
      {"Times", FontStyle::kRegular, ' ', 250},
      {"Times", FontStyle::kRegular, 'A', 722},
      {"Times", FontStyle::kBold, 'A', 722},
      {"Times", FontStyle::kBold, 'a', 500},
      {"Arial", FontStyle::kItalic, 'a', 556},
      {"Times", FontStyle::kRegular, 0x80, 500},  // Euro
      {"Times", FontStyle::kRegular, 0xC3, 722},  // Atilde, first byte of UTF-8 letters
      {"Times", FontStyle::kRegular, 0xA9, 760},  // copyright
      {"Times", FontStyle::kRegular, 0x81, 350},  // unused: draws the bullet
      {"Times", FontStyle::kRegular, 0x7F, 350},  // unused: draws the bullet
      {"Times", FontStyle::kRegular, 0xA0, 250},  // no-break space draws the space
      {"Times", FontStyle::kRegular, 0x09, 0},    // control code, no glyph
      {"Courier", FontStyle::kBoldItalic, 'W', 600},
      {"Symbol", FontStyle::kRegular, 'a', 631},  // alpha in Symbol's own encoding
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " code " + std::to_string(c.code));
    const BaseFont* font = FindBaseFont(c.family, c.style);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ((*font->widths)[c.code], c.width);
  }
}

TEST(BaseFontTest, FamiliesAndStyles) {
  struct Case {
    std::string_view family;
    FontStyle style;
    std::string_view name;
    bool symbolic;
  };
  // Family names match in any case, and Arial gives Helvetica. Symbol and ZapfDingbats come in one
  // face, so a bold or italic style still finds it.
  const std::vector<Case> cases = {
      {"Times", FontStyle::kRegular, "Times-Roman", false},
      {"TIMES", FontStyle::kBold, "Times-Bold", false},
      {"times", FontStyle::kItalic, "Times-Italic", false},
      {"Times", FontStyle::kBoldItalic, "Times-BoldItalic", false},
      {"arial", FontStyle::kItalic, "Helvetica-Oblique", false},
      {"Helvetica", FontStyle::kBoldItalic, "Helvetica-BoldOblique", false},
      {"courier", FontStyle::kBold, "Courier-Bold", false},
      {"Symbol", FontStyle::kBold, "Symbol", true},
      {"zapfdingbats", FontStyle::kItalic, "ZapfDingbats", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const BaseFont* font = FindBaseFont(c.family, c.style);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, c.name);
    EXPECT_EQ(font->symbolic, c.symbolic);
  }
}

TEST(BaseFontTest, UnknownFamilyHasNoFont) {
  EXPECT_EQ(FindBaseFont("Verdana", FontStyle::kRegular), nullptr);
  EXPECT_EQ(FindBaseFont("", FontStyle::kRegular), nullptr);
  // Names are not trimmed, so a trailing space makes the family unknown.
  EXPECT_EQ(FindBaseFont("Times ", FontStyle::kRegular), nullptr);
}

TEST(WinAnsiTest, GlyphNames) {
  EXPECT_EQ(WinAnsiGlyphName('A'), "A");
  EXPECT_EQ(WinAnsiGlyphName('\''), "quotesingle");
  EXPECT_EQ(WinAnsiGlyphName(0x80), "Euro");
  // Windows-1252 leaves 0x8D unused and it draws the bullet, as 0x81 does in the widths above; a
  // control code such as 0x0A has an empty name.
  EXPECT_EQ(WinAnsiGlyphName(0x8D), "bullet");
  EXPECT_EQ(WinAnsiGlyphName(0xAD), "hyphen");
  EXPECT_EQ(WinAnsiGlyphName(0xFF), "ydieresis");
  EXPECT_EQ(WinAnsiGlyphName(0x0A), "");
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The committed table must be exactly what the generator makes of the AFM files.
TEST(FontWidthsFileTest, MatchesGeneratorOutput) {
  testing_support::TempDir dir;
  const std::string out = dir.File("standard_font_widths.inc");
  // The quotes keep a path with spaces together as one argument of the shell command.
  const std::string command = std::string("\"") + AFM_WIDTHS_TOOL + "\" \"" + GR_SOURCE_DIR +
                              "/third_party/afm\" \"" + out + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string committed =
      ReadFile(std::string(GR_SOURCE_DIR) + "/src/pdfwriter/fonts/standard_font_widths.inc");
  // Without this check, two unreadable files would both be empty and count as equal.
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(ReadFile(out) == committed)
      << "src/pdfwriter/fonts/standard_font_widths.inc is stale; rebuild it with the font_widths target";
}

TEST(FontWidthsFileTest, GeneratorFailsWithoutAfmFiles) {
  testing_support::TempDir dir;
  // The new directory takes the place of the AFM directory and holds no files; the error output is
  // discarded because failure is expected.
  const std::string command = std::string("\"") + AFM_WIDTHS_TOOL + "\" \"" + dir.path() +
                              "\" \"" + dir.File("out.inc") + "\" 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace pdf
