// Faces from the machine read through HarfBuzz: coverage, advances, shaping, subsets, and damaged or
// oversized files refused with a message. Uses the Noto faces the set-up script installs.
#include "fonts/opentype_face.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "base/file_io.h"
#include "fonts/face_sources.h"
#include "fonts/truetype_face.h"
#include "support/temp_dir.h"

namespace fonts {
namespace {

const std::string kThai = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
const std::string kDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
const std::string kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
const std::string kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::string ReadAll(const std::string& path) {
  base::Result<std::string> bytes = base::ReadRegularFile(path, kMaxFaceFileBytes);
  return bytes.ok() ? bytes.value() : std::string();
}

TEST(OpenTypeFaceTest, TrueTypeFaceCoversItsScriptAndSubsetsKeepingGlyphIds) {
  auto face = OpenTypeFace::Open(kThai, 0);
  ASSERT_TRUE(face.ok()) << face.error();
  const OpenTypeFace& thai = *face.value();
  EXPECT_FALSE(thai.Cff());
  EXPECT_EQ(thai.FamilyName(), "Noto Sans Thai");
  const GlyphId ko_kai = thai.GlyphFor(U'\u0E01');
  ASSERT_NE(ko_kai, 0);
  EXPECT_FALSE(thai.Covers(U'\u4E2D'));
  EXPECT_GT(thai.Advance(ko_kai), 0);
  base::Result<FaceSubset> subset = thai.Subset({ko_kai});
  ASSERT_TRUE(subset.ok()) << subset.error();
  // The subset is a TrueType font our own reader takes, with the glyph where it was.
  base::Result<TrueTypeFace> read = TrueTypeFace::Parse(subset.value().program);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().Advance(ko_kai), thai.Advance(ko_kai));
  EXPECT_EQ(subset.value().kept.front(), 0);
  EXPECT_NE(std::find(subset.value().kept.begin(), subset.value().kept.end(), ko_kai),
            subset.value().kept.end());
  EXPECT_LT(subset.value().program.size(), ReadAll(kThai).size());
}

TEST(OpenTypeFaceTest, CffCollectionFaceSubsetsToABareCffTable) {
  auto count = OpenTypeFace::FaceCount(kCjk);
  ASSERT_TRUE(count.ok()) << count.error();
  EXPECT_GT(count.value(), 1u);
  auto face = OpenTypeFace::Open(kCjk, 0);
  ASSERT_TRUE(face.ok()) << face.error();
  EXPECT_TRUE(face.value()->Cff());
  const GlyphId zhong = face.value()->GlyphFor(U'\u4E2D');
  ASSERT_NE(zhong, 0);
  EXPECT_EQ(face.value()->Advance(zhong), 1000);  // Ideographs are one em wide.
  base::Result<FaceSubset> subset = face.value()->Subset({zhong});
  ASSERT_TRUE(subset.ok()) << subset.error();
  EXPECT_TRUE(subset.value().cff);
  // A CFF table starts with its major version 1 and is far smaller than the collection.
  ASSERT_GT(subset.value().program.size(), 4u);
  EXPECT_EQ(subset.value().program[0], 1);
  EXPECT_LT(subset.value().program.size(), 200000u);
}

struct ShapingCase {
  const char* name;
  friend void PrintTo(const ShapingCase& c, std::ostream* out) { *out << c.name; }
  std::string path;
  std::string text;
  bool right_to_left;
  size_t glyphs;  // What shaping makes of the text's characters.
};

class ShapingTest : public ::testing::TestWithParam<ShapingCase> {};

TEST_P(ShapingTest, ShapesAsTheScriptAsks) {
  const ShapingCase& c = GetParam();
  auto face = OpenTypeFace::Open(c.path, 0);
  ASSERT_TRUE(face.ok()) << face.error();
  const std::vector<ShapedGlyph> glyphs = face.value()->Shape(c.text, c.right_to_left);
  EXPECT_EQ(glyphs.size(), c.glyphs);
  long long width = 0;
  for (const ShapedGlyph& glyph : glyphs) {
    EXPECT_NE(glyph.glyph, 0) << "a glyph the face lacks";
    width += glyph.advance;
  }
  EXPECT_EQ(face.value()->ShapedWidth(c.text, c.right_to_left), width);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ShapingTest,
    ::testing::Values(
        // Lam and alef join into one glyph.
        ShapingCase{"LamAlef", kArabic, "\xD9\x84\xD8\xA7", true, 1},
        // Sha, virama, ra make one conjunct glyph.
        ShapingCase{"DevanagariConjunct", kDevanagari, "\xE0\xA4\xB6\xE0\xA5\x8D\xE0\xA4\xB0",
                    false, 1},
        // Ka and the vowel sign i: two glyphs, the sign drawn first.
        ShapingCase{"DevanagariReordering", kDevanagari, "\xE0\xA4\x95\xE0\xA4\xBF", false, 2},
        // Cho chang with mai ek: the mark stays a glyph of its own.
        ShapingCase{"ThaiMark", kThai, "\xE0\xB8\x8A\xE0\xB9\x88", false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenTypeFaceTest, DevanagariVowelSignIsDrawnBeforeItsConsonant) {
  auto face = OpenTypeFace::Open(kDevanagari, 0);
  ASSERT_TRUE(face.ok()) << face.error();
  const std::vector<ShapedGlyph> glyphs = face.value()->Shape("\xE0\xA4\x95\xE0\xA4\xBF", false);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[1].glyph, face.value()->GlyphFor(U'\u0915'));
}

// The zero-width non-joiner and joiner show nothing but decide the forms of their neighbours: the
// yeh before a non-joiner keeps its own (isolated) form, and copies back with the non-joiner.
TEST(OpenTypeFaceTest, JoinersDecideTheFormsBesideThem) {
  auto face = OpenTypeFace::Open(kArabic, 0);
  ASSERT_TRUE(face.ok()) << face.error();
  const OpenTypeFace& arabic = *face.value();
  const GlyphId yeh = arabic.GlyphFor(U'\u06CC');
  const GlyphId non_joiner = arabic.GlyphFor(U'\u200C');
  ASSERT_NE(non_joiner, 0);
  // Yeh, alef: the yeh joins (initial form). Glyphs come in visual order: the yeh is last.
  const std::vector<ShapedGlyph> joined = arabic.Shape("\xDB\x8C\xD8\xA7", true);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_NE(joined[1].glyph, yeh);
  // Yeh, non-joiner, alef: the yeh stays apart, the non-joiner is an empty glyph of its own.
  const std::vector<ShapedGlyph> apart = arabic.Shape("\xDB\x8C\xE2\x80\x8C\xD8\xA7", true);
  ASSERT_EQ(apart.size(), 3u);
  EXPECT_EQ(apart[2].glyph, yeh);
  EXPECT_EQ(apart[1].glyph, non_joiner);
  EXPECT_EQ(apart[1].advance, 0);
  // A face without a glyph for the joiner leaves it out rather than show a missing glyph.
  auto cjk = OpenTypeFace::Open(kCjk, 0);
  ASSERT_TRUE(cjk.ok()) << cjk.error();
  ASSERT_FALSE(cjk.value()->Covers(U'\u200D'));
  const std::vector<ShapedGlyph> ideographs =
      cjk.value()->Shape("\xE4\xB8\xAD\xE2\x80\x8D\xE5\x9B\xBD", false);
  ASSERT_EQ(ideographs.size(), 2u);
  for (const ShapedGlyph& glyph : ideographs) EXPECT_NE(glyph.glyph, 0);
  EXPECT_EQ(cjk.value()->ShapedWidth("\xE4\xB8\xAD\xE2\x80\x8D\xE5\x9B\xBD", false), 2000);
}

struct DamagedCase {
  const char* name;
  friend void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }
  std::string bytes;
  std::string message;  // Part of the error.
};

class DamagedFaceTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFaceTest, IsRefusedWithAMessage) {
  const DamagedCase& c = GetParam();
  testing_support::TempDir dir;
  const std::string path = dir.Write("face.ttf", c.bytes);
  auto face = OpenTypeFace::Open(path, 0);
  ASSERT_FALSE(face.ok());
  EXPECT_NE(face.error().find(c.message), std::string::npos) << face.error();
  EXPECT_NE(face.error().find(path), std::string::npos) << face.error();
}

// The first `length` bytes of the file at `path`: a copy cut short.
std::string CutAt(const std::string& path, size_t length) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes(length, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<size_t>(file.gcount()));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFaceTest,
    ::testing::Values(DamagedCase{"Empty", "", "not a TrueType or OpenType font"},
                      DamagedCase{"Text", "Line1=Acme\r\n", "not a TrueType or OpenType font"},
                      DamagedCase{"HeaderOnly", std::string("\0\1\0\0\0\0\0\0\0\0\0\0", 12),
                                  "damaged"},
                      // A file cut short: in its tables, in its table directory, and a
                      // collection cut before the face asked for.
                      DamagedCase{"CutInItsTables", CutAt(kThai, 20000),
                                  "damaged (its table '"},
                      DamagedCase{"CutOneByteShort",
                                  CutAt(kThai, std::filesystem::file_size(kThai) - 1),
                                  "runs past the end of the file"},
                      DamagedCase{"CutInItsDirectory", CutAt(kThai, 30),
                                  "damaged (its table directory"},
                      DamagedCase{"CollectionCutBeforeItsFace", CutAt(kCjk, 1 << 20),
                                  "damaged (its table '"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenTypeFaceTest, FileOverTheLimitIsNotRead) {
  auto face = OpenTypeFace::Open(kThai, 0, 1000);
  ASSERT_FALSE(face.ok());
  EXPECT_NE(face.error().find("not read"), std::string::npos) << face.error();
}

TEST(OpenTypeFaceTest, FaceBeyondTheCollectionIsRefused) {
  auto face = OpenTypeFace::Open(kThai, 3);
  ASSERT_FALSE(face.ok());
  EXPECT_NE(face.error().find("no face 3"), std::string::npos) << face.error();
}

TEST(FaceSourcesTest, FolderGivesItsFontFilesInNameOrderAndNamesWhatItCannotRead) {
  testing_support::TempDir dir;
  dir.Write("fonts/b.TTF", ReadAll(kThai));
  dir.Write("fonts/a.otf", "not a font");
  dir.Write("fonts/readme.txt", "ignored");
  ListedFaces listed = ListFaces({dir.File("fonts"), dir.File("missing.ttf")});
  ASSERT_EQ(listed.faces.size(), 1u);
  EXPECT_EQ(listed.faces[0].path, dir.File("fonts") + "/b.TTF");
  ASSERT_EQ(listed.errors.size(), 2u);
  EXPECT_NE(listed.errors[0].find("a.otf"), std::string::npos) << listed.errors[0];
  EXPECT_NE(listed.errors[1].find("no such file or folder"), std::string::npos) << listed.errors[1];
}

TEST(FaceSourcesTest, CollectionGivesEachFace) {
  ListedFaces listed = ListFaces({kCjk});
  EXPECT_TRUE(listed.errors.empty());
  ASSERT_GT(listed.faces.size(), 1u);
  EXPECT_EQ(listed.faces[1], (FaceLocation{kCjk, 1}));
}

TEST(FaceSourcesTest, InstalledFacesFindAFaceForChinese) {
  std::unique_ptr<InstalledFaces> installed = MakeInstalledFaces();
  if (installed == nullptr) GTEST_SKIP() << "built without fontconfig";
  std::optional<FaceLocation> found = installed->Find(U'\u4E2D', false, false);
  ASSERT_TRUE(found.has_value());
  auto face = OpenTypeFace::Open(found->path, found->index);
  ASSERT_TRUE(face.ok()) << face.error();
  EXPECT_TRUE(face.value()->Covers(U'\u4E2D'));
  EXPECT_FALSE(installed->Find(U'\U0010FFFD', false, false).has_value());
}

}  // namespace
}  // namespace fonts
