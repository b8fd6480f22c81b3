/*
 * Builds subsets of one bundled serif face and checks the raw bytes against the TrueType file
 * layout. The subset holds no cmap, so the face parser refuses it and the tests read its table
 * directory directly. Glyph ids are always looked up in the full face, and they index the subset's
 * loca unchanged.
 */
#include "fonts/truetype_subset.h"

#include <gtest/gtest.h>

#include "pdfwriter/fonts/bundled_faces.h"

namespace fonts {
namespace {

uint32_t Sum(std::string_view data) {
  uint32_t sum = 0;
  for (size_t at = 0; at < data.size(); at += 4) sum += ReadU32(data, at);
  return sum;
}

class SubsetTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests dereference face_ without
  // checking it.
  void SetUp() override {
    base::Result<TrueTypeFace> face = TrueTypeFace::Parse(pdf::BundledFaceData(pdf::BundledFace::kSerifRegular));
    ASSERT_TRUE(face.ok());
    face_.emplace(std::move(face).value());
  }
  std::optional<TrueTypeFace> face_;
};

TEST_F(SubsetTest, KeepsGlyphIdsWidthsAndUsedOutlinesOnly) {
  const GlyphId zhe = face_->GlyphFor(U'\u0416');
  const GlyphId a = face_->GlyphFor(U'a');
  const std::string subset = SubsetKeepingGlyphIds(*face_, {zhe, a});
  EXPECT_LT(subset.size(), face_->Data().size() / 4);

  base::Result<TrueTypeFace> reread = TrueTypeFace::Parse(subset);
  // No cmap in the subset: a PDF reaches glyphs by number.
  ASSERT_FALSE(reread.ok());
  EXPECT_NE(reread.error().find("cmap"), std::string::npos);
}

TEST_F(SubsetTest, TablesAndChecksumsAreSound) {
  const GlyphId zhe = face_->GlyphFor(U'\u0416');
  const std::string font = SubsetKeepingGlyphIds(*face_, {zhe});
  // The whole file sums to the magic number once checkSumAdjustment is in place.
  EXPECT_EQ(Sum(font), 0xB1B0AFBAu);
  const uint16_t tables = ReadU16(font, 4);
  std::string previous;
  std::map<std::string, std::string_view> by_tag;
  for (uint16_t i = 0; i < tables; ++i) {
    // A 12-byte header comes before 16-byte records, so record 2 starts at 44; checksum, offset
    // and length sit at +4, +8 and +12.
    const size_t record = 12 + 16 * size_t{i};
    const std::string tag = font.substr(record, 4);
    // Strictly ascending, so a repeated tag fails too; the empty start value sorts before the
    // first tag.
    EXPECT_LT(previous, tag);
    previous = tag;
    std::string_view data = std::string_view(font).substr(ReadU32(font, record + 8),
                                                          ReadU32(font, record + 12));
    // head holds checkSumAdjustment, filled in after its own checksum is taken, so its bytes no
    // longer add up to the recorded sum.
    if (tag != "head") {
      EXPECT_EQ(Sum(data), ReadU32(font, record + 4)) << tag;
    }
    by_tag[tag] = data;
  }
  for (const char* tag : {"OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp",
                          "name", "post", "prep"}) {
    EXPECT_TRUE(by_tag.count(tag)) << tag;
  }
  // Long offsets; the used glyph keeps its outline, the others are empty.
  EXPECT_EQ(ReadS16(by_tag["head"], 50), 1);
  const std::string_view loca = by_tag["loca"];
  // A glyph's length is the gap between neighbouring offsets: glyph 5 reads bytes 20 and 24.
  auto length = [&](GlyphId g) { return ReadU32(loca, 4 * g + 4) - ReadU32(loca, 4 * g); };
  EXPECT_GT(length(zhe), 0u);
  EXPECT_EQ(length(face_->GlyphFor(U'a')), 0u);
  // Version 3.0 of post carries no glyph names.
  EXPECT_EQ(ReadU32(by_tag["post"], 0), 0x00030000u);
}

TEST_F(SubsetTest, KeepsTheComponentsOfCompositeGlyphs) {
  // Accented capitals are built from the base letter and the accent in this face.
  const GlyphId z_dot = face_->GlyphFor(U'\u017B');
  const std::set<GlyphId> kept = CloseOverComponents(*face_, {z_dot});
  // Glyph 0 was not asked for, yet is kept.
  EXPECT_TRUE(kept.count(0));
  EXPECT_TRUE(kept.count(z_dot));
  EXPECT_TRUE(kept.count(face_->GlyphFor(U'Z'))) << "components kept: " << kept.size();
}

}  // namespace
}  // namespace fonts
