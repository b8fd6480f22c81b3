/*
 * Checks the embedded font that turns UTF-8 text into two-byte glyph codes and later describes the
 * glyphs used as PDF objects. Encode has to come first: the glyphs it meets decide the widths, the
 * CIDSet, the ToUnicode map and the subset name that Objects and SubsetName give afterwards.
 * Letters the face lacks share one visible glyph.
 */
#include "pdfwriter/fonts/embedded_font_objects.h"

#include <gtest/gtest.h>

#include <regex>

#include "pdfwriter/fonts/bundled_faces.h"
#include "fonts/truetype_subset.h"

namespace pdf {
namespace {

std::unique_ptr<EmbeddedFont> SerifFont() {
  auto font = EmbeddedFont::Create(BundledFaceData(BundledFace::kSerifRegular));
  EXPECT_TRUE(font.ok());
  return std::move(font).value();
}

TEST(EmbeddedFontTest, EncodesGlyphIdsAndMissingLettersAsTheReplacementGlyph) {
  auto font = SerifFont();
  std::string codes;
  font->Encode("\xD0\x98\xE4\xB8\xAD", codes);  // Cyrillic I, then a CJK letter the face lacks.
  ASSERT_EQ(codes.size(), 4u);
  // Codes are big-endian. The casts to unsigned char keep a byte of 0x80 or more from being
  // sign-extended.
  const fonts::GlyphId first = static_cast<fonts::GlyphId>((static_cast<unsigned char>(codes[0]) << 8) |
                                             static_cast<unsigned char>(codes[1]));
  EXPECT_EQ(first, font->Face().GlyphFor(U'\u0418'));
  const fonts::GlyphId second = static_cast<fonts::GlyphId>((static_cast<unsigned char>(codes[2]) << 8) |
                                              static_cast<unsigned char>(codes[3]));
  EXPECT_EQ(second, font->GlyphFor(U'\u4E2D'));
  EXPECT_EQ(second, font->GlyphFor(U'\U0001F600'));
  // A visible stand-in: the face has no U+FFFD, and its .notdef is empty.
  EXPECT_EQ(second, font->Face().GlyphFor(U'\u25A1'));
}

TEST(EmbeddedFontTest, ObjectsDescribeTheSubset) {
  auto font = SerifFont();
  std::string codes;
  font->Encode("\xD0\x98\xD0\x99 \xE4\xB8\xAD", codes);  // I, short I (next glyph), space, CJK.
  // The font itself takes number 10 and the others count up from 11, so o[n] is object 10 + n: the
  // font file is 13, the CIDSet 14 and ToUnicode 15.
  const std::vector<FontObject> o = font->Objects(10, 11);
  ASSERT_EQ(o.size(), static_cast<size_t>(EmbeddedFont::kObjectCount));
  EXPECT_EQ(o[0].number, 10);
  EXPECT_TRUE(std::regex_search(o[0].dictionary,
                                std::regex("/Subtype /Type0 /BaseFont /[A-Z]{6}\\+LiberationSerif "
                                           "/Encoding /Identity-H /DescendantFonts \\[11 0 R\\] "
                                           "/ToUnicode 15 0 R")))
      << o[0].dictionary;
  const fonts::GlyphId i = font->Face().GlyphFor(U'\u0418');
  const std::string widths = std::to_string(i) + " [" + std::to_string(font->Advance(i)) + " " +
                             std::to_string(font->Advance(i + 1)) + "]";
  EXPECT_NE(o[1].dictionary.find(widths), std::string::npos) << o[1].dictionary;
  EXPECT_NE(o[1].dictionary.find("/CIDToGIDMap /Identity"), std::string::npos);
  EXPECT_NE(o[2].dictionary.find("/FontFile2 13 0 R /CIDSet 14 0 R"), std::string::npos);
  ASSERT_TRUE(o[3].stream.has_value());
  EXPECT_EQ(o[3].dictionary, " /Length1 " + std::to_string(o[3].stream->size()));
  // CIDSet: the bits of .notdef, the space and both letters.
  const std::string& bits = *o[4].stream;
  // The highest bit of a byte comes first: glyph 10 is in byte 1 under the mask 0x20.
  auto has = [&](fonts::GlyphId g) { return (static_cast<unsigned char>(bits[g / 8]) >> (7 - g % 8)) & 1; };
  EXPECT_TRUE(has(0) && has(i) && has(i + 1) && has(font->GlyphFor(U' ')));
  const std::set<fonts::GlyphId> kept = fonts::CloseOverComponents(font->Face(), {i, static_cast<fonts::GlyphId>(i + 1)});
  // The string ends with the byte of the highest glyph kept, which the ordered set gives last;
  // were that glyph 10, it would be 2 bytes long.
  EXPECT_EQ(bits.size(), *kept.rbegin() / 8 + 1u);
  // ToUnicode gives the letters back, and the stand-in glyph reads as U+FFFD.
  char line[32];
  std::snprintf(line, sizeof line, "<%04X> <0418>", i);
  EXPECT_NE(o[5].stream->find(line), std::string::npos) << *o[5].stream;
  // Different missing letters share this glyph, so it cannot be mapped back to one of them.
  std::snprintf(line, sizeof line, "<%04X> <FFFD>", font->GlyphFor(U'\u4E2D'));
  EXPECT_NE(o[5].stream->find(line), std::string::npos) << *o[5].stream;
}

TEST(EmbeddedFontTest, SubsetNameFollowsTheGlyphsUsed) {
  auto a = SerifFont();
  auto b = SerifFont();
  std::string codes;
  a->Encode("\xD0\x98", codes);
  b->Encode("\xD0\x98", codes);
  EXPECT_EQ(a->SubsetName(), b->SubsetName());
  // Omega adds a glyph to `b` alone, so a subset name is final only after the last Encode.
  b->Encode("\xCE\xA9", codes);
  EXPECT_NE(a->SubsetName(), b->SubsetName());
}

}  // namespace
}  // namespace pdf
