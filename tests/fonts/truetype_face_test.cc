#include "fonts/truetype_face.h"

#include <gtest/gtest.h>

#include "pdfwriter/fonts/bundled_faces.h"

namespace fonts {
namespace {

TrueTypeFace Face(pdf::BundledFace which) {
  base::Result<TrueTypeFace> face = TrueTypeFace::Parse(pdf::BundledFaceData(which));
  EXPECT_TRUE(face.ok()) << face.error();
  return std::move(face).value();
}

// The bundled faces are drop-in replacements: their advances for Windows-1252 letters are the
// standard fonts' widths, so text measures the same in either.
TEST(TrueTypeFaceTest, BundledFacesHaveTheStandardWidths) {
  struct Case {
    pdf::BundledFace face;
    char32_t code;
    int width;  // From the standard font's metrics.
  };
  const Case cases[] = {
      {pdf::BundledFace::kSerifRegular, U'A', 722}, {pdf::BundledFace::kSerifRegular, U' ', 250},
      {pdf::BundledFace::kSerifRegular, U'\u00E9', 444}, {pdf::BundledFace::kSerifBold, U'W', 1000},
      {pdf::BundledFace::kSerifBold, U'a', 500}, {pdf::BundledFace::kSansItalic, U'P', 667},
      {pdf::BundledFace::kSansItalic, U'/', 278}, {pdf::BundledFace::kSansItalic, U'1', 556},
  };
  for (const Case& c : cases) {
    const TrueTypeFace face = Face(c.face);
    EXPECT_EQ(face.Advance(face.GlyphFor(c.code)), c.width) << static_cast<int>(c.code);
  }
}

TEST(TrueTypeFaceTest, MapsLettersBeyondWindows1252AndNotOthers) {
  const TrueTypeFace face = Face(pdf::BundledFace::kSerifRegular);
  for (char32_t code : {U'\u0141', U'\u017B', U'\u0418', U'\u0416', U'\u0396', U'\u03C9'}) {
    EXPECT_TRUE(face.HasGlyphFor(code)) << static_cast<int>(code);
  }
  EXPECT_FALSE(face.HasGlyphFor(U'\u4E2D'));      // CJK
  EXPECT_FALSE(face.HasGlyphFor(U'\U0001F600'));  // emoji
  EXPECT_EQ(face.PostScriptName(), "LiberationSerif");
  EXPECT_EQ(Face(pdf::BundledFace::kSerifBold).PostScriptName(), "LiberationSerif-Bold");
  EXPECT_LT(Face(pdf::BundledFace::kSansItalic).Metrics().italic_angle, 0);
}

TEST(TrueTypeFaceTest, RefusesWhatIsNoTrueTypeFont) {
  for (std::string_view bytes : {std::string_view(""), std::string_view("OTTO\0\0\0\0\0\0\0\0", 12),
                                 std::string_view("\0\1\0\0\0\x20\0\0\0\0\0\0", 12)}) {
    EXPECT_FALSE(TrueTypeFace::Parse(bytes).ok());
  }
  // A table directory pointing past the end of the file.
  std::string cut(pdf::BundledFaceData(pdf::BundledFace::kSerifRegular).substr(0, 4000));
  EXPECT_FALSE(TrueTypeFace::Parse(cut).ok());
}

}  // namespace
}  // namespace fonts
