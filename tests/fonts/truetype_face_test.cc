#include "fonts/truetype_face.h"

#include <gtest/gtest.h>

#include "fonts/bundled_faces.h"

namespace fonts {
namespace {

TrueTypeFace Face(BundledFace which) {
  base::Result<TrueTypeFace> face = TrueTypeFace::Parse(BundledFaceData(which));
  EXPECT_TRUE(face.ok()) << face.error();
  return std::move(face).value();
}

// The bundled faces are drop-in replacements: their advances for Windows-1252 letters are the
// standard fonts' widths, so text measures the same in either.
TEST(TrueTypeFaceTest, BundledFacesHaveTheStandardWidths) {
  struct Case {
    BundledFace face;
    char32_t code;
    int width;  // From the standard font's metrics.
  };
  const Case cases[] = {
      {BundledFace::kSerifRegular, U'A', 722}, {BundledFace::kSerifRegular, U' ', 250},
      {BundledFace::kSerifRegular, U'\u00E9', 444}, {BundledFace::kSerifBold, U'W', 1000},
      {BundledFace::kSerifBold, U'a', 500}, {BundledFace::kSansItalic, U'P', 667},
      {BundledFace::kSansItalic, U'/', 278}, {BundledFace::kSansItalic, U'1', 556},
  };
  for (const Case& c : cases) {
    const TrueTypeFace face = Face(c.face);
    EXPECT_EQ(face.Advance(face.GlyphFor(c.code)), c.width) << static_cast<int>(c.code);
  }
}

TEST(TrueTypeFaceTest, MapsLettersBeyondWindows1252AndNotOthers) {
  const TrueTypeFace face = Face(BundledFace::kSerifRegular);
  for (char32_t code : {U'\u0141', U'\u017B', U'\u0418', U'\u0416', U'\u0396', U'\u03C9'}) {
    EXPECT_TRUE(face.HasGlyphFor(code)) << static_cast<int>(code);
  }
  EXPECT_FALSE(face.HasGlyphFor(U'\u4E2D'));      // CJK
  EXPECT_FALSE(face.HasGlyphFor(U'\U0001F600'));  // emoji
  EXPECT_EQ(face.PostScriptName(), "LiberationSerif");
  EXPECT_EQ(Face(BundledFace::kSerifBold).PostScriptName(), "LiberationSerif-Bold");
  EXPECT_LT(Face(BundledFace::kSansItalic).Metrics().italic_angle, 0);
}

TEST(TrueTypeFaceTest, RefusesWhatIsNoTrueTypeFont) {
  for (std::string_view bytes : {std::string_view(""), std::string_view("OTTO\0\0\0\0\0\0\0\0", 12),
                                 std::string_view("\0\1\0\0\0\x20\0\0\0\0\0\0", 12)}) {
    EXPECT_FALSE(TrueTypeFace::Parse(bytes).ok());
  }
  // A table directory pointing past the end of the file.
  std::string cut(BundledFaceData(BundledFace::kSerifRegular).substr(0, 4000));
  EXPECT_FALSE(TrueTypeFace::Parse(cut).ok());
}

}  // namespace
}  // namespace fonts
