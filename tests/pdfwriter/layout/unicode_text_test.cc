// Texts in UTF-8: those that fit Windows-1252 exactly as before, others through an embedded face,
// read back with pdftotext and pdffonts.
#include <gtest/gtest.h>

#include <cmath>

#include "base/file_io.h"
#include "pdfwriter/fonts/bundled_faces.h"
#include "fonts/truetype_face.h"
#include "pdfwriter/layout/document.h"
#include "support/pdf_tools.h"
#include "support/save_to_file.h"
#include "support/temp_dir.h"
#include "support/utf8_document.h"

namespace pdf {
namespace {

using testing_support::ExtractText;
using testing_support::ExtractWords;
using testing_support::ListFonts;
using testing_support::TempDir;
using testing_support::Utf8Document;

constexpr char kCyrillic[] = "\xD0\x98\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0 "
                             "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0";  // Irina Petrova

std::string Save(Document& doc, const TempDir& dir, const std::string& name) {
  const std::string path = dir.File(name);
  EXPECT_TRUE(testing_support::SaveToFile(doc, path).ok());
  return path;
}

class UnicodeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveProgram("pdftotext") || !testing_support::HaveProgram("pdffonts")) {
      GTEST_SKIP() << "poppler-utils not installed";
    }
  }
  TempDir dir_;
};

// Windows-1252 text keeps today's bytes: a UTF-8 document and a byte document give the same file.
TEST_F(UnicodeTextTest, Windows1252TextIsDrawnAsBefore) {
  Document utf8 = Utf8Document();
  Document bytes(Orientation::kPortrait);
  bytes.SetMargins(40, 40, 40);
  bytes.SetCreationTime(1700000000);
  bytes.AddPage();
  bytes.SetFont("Times", FontStyle::kRegular, 12);
  utf8.WriteCentred(0, 12, "Jos\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC \xC5\x92");
  bytes.WriteCentred(0, 12, "Jos\xE9 M\xFCller \x80 \x8C");
  EXPECT_EQ(utf8.TextWidth("\xC3\xA9"), bytes.TextWidth("\xE9"));
  EXPECT_EQ(utf8.Finish().value(), bytes.Finish().value());
}

TEST_F(UnicodeTextTest, WidthsComeFromTheFacesOwnAdvances) {
  Document doc = Utf8Document();
  base::Result<fonts::TrueTypeFace> face =
      fonts::TrueTypeFace::Parse(pdf::BundledFaceData(pdf::BundledFace::kSerifBold));
  ASSERT_TRUE(face.ok());
  doc.SetFontStyle(FontStyle::kBold);
  const int zhe = face.value().Advance(face.value().GlyphFor(U'\u0416'));
  const int a = face.value().Advance(face.value().GlyphFor(U'a'));
  EXPECT_DOUBLE_EQ(doc.TextWidth("\xD0\x96" "a"), (zhe + a) * 12 / 1000.0);
  // Control characters draw nothing and take no room.
  EXPECT_DOUBLE_EQ(doc.TextWidth("\xD0\x96\t"), zhe * 12 / 1000.0);
}

TEST_F(UnicodeTextTest, CentredCyrillicLineIsCentredByItsOwnWidths) {
  Document doc = Utf8Document();
  doc.SetFontSize(16);
  doc.WriteCentred(0, 16, kCyrillic);
  const double width = doc.TextWidth(kCyrillic);
  const std::string path = Save(doc, dir_, "centred.pdf");
  const auto words = ExtractWords(path);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(ExtractText(path), std::string(kCyrillic) + "\n\n\f");
  const double middle = (words.front().x_min + words.back().x_max) / 2;
  EXPECT_NEAR(middle, 40 + 515.28 / 2 + 2.835, 0.05);
  EXPECT_NEAR(words.back().x_max - words.front().x_min, width, 0.05);
}

// A Greek text wider than the room breaks at spaces, every line inside the margins, no word cut.
TEST_F(UnicodeTextTest, LongGreekLineWrapsAtSpaces) {
  Document doc = Utf8Document();
  std::string text;
  const std::string word = "\xCE\x96\xCF\x89\xCE\xAE \xCE\xB5\xCE\xAF\xCE\xBD\xCE\xB1\xCE\xB9";
  for (int i = 0; i < 20; ++i) text += (i ? " " : "") + word;  // "Zoe einai" twenty times.
  doc.Write(12, text);
  const std::string path = Save(doc, dir_, "greek.pdf");
  const auto words = ExtractWords(path);
  ASSERT_EQ(words.size(), 40u);
  std::vector<double> line_tops;
  for (const auto& w : words) {
    EXPECT_TRUE(w.text == "\xCE\x96\xCF\x89\xCE\xAE" || w.text == "\xCE\xB5\xCE\xAF\xCE\xBD\xCE\xB1\xCE\xB9")
        << w.text;
    EXPECT_LE(w.x_max, 595.28 - 40 - 2.835 + 0.01);
    EXPECT_GE(w.x_min, 40 + 2.835 - 0.01);
    if (line_tops.empty() || std::abs(w.y_min - line_tops.back()) > 1) line_tops.push_back(w.y_min);
  }
  ASSERT_GE(line_tops.size(), 2u);
  EXPECT_NEAR(line_tops[1] - line_tops[0], 12, 0.01);
  // The next write goes on behind the last line's text, as with any flowing text.
  EXPECT_NEAR(doc.Y(), 40 + 12 * (line_tops.size() - 1), 0.01);
}

// A letter no bundled face has still reaches the page as a visible stand-in; the rest is intact,
// and only the faces in use are embedded.
TEST_F(UnicodeTextTest, LetterNoFaceHasShowsAsAReplacement) {
  Document doc = Utf8Document();
  // Private-use characters: no face on the machine has them either.
  doc.Write(12, "\xEE\x80\x80 Wang \xF4\x8F\xBF\xBD \xC5\x81ukasz");
  EXPECT_GT(doc.TextWidth("\xEE\x80\x80"), 0);
  doc.LineBreak(12);
  doc.Write(12, "plain");
  const std::string path = Save(doc, dir_, "missing.pdf");
  EXPECT_EQ(ExtractText(path), "\xEF\xBF\xBD Wang \xEF\xBF\xBD \xC5\x81ukasz\nplain\n\n\f");
  const auto fonts = ListFonts(path);
  ASSERT_EQ(fonts.size(), 2u);
  const std::string both = fonts[0] + fonts[1];
  EXPECT_NE(both.find("Times-Roman "), std::string::npos) << both;
  EXPECT_NE(both.find("+LiberationSerif "), std::string::npos) << both;
  EXPECT_EQ(testing_support::ReaderComplaints(path), "");
}

TEST_F(UnicodeTextTest, NoSubsetWhenEveryTextFitsWindows1252) {
  Document doc = Utf8Document();
  doc.Write(12, "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale \xE2\x80\x94 \xE2\x82\xAC 5");
  doc.SetFont("Arial", FontStyle::kItalic, 8);
  doc.Write(8, "Page 1/1");
  const std::string path = Save(doc, dir_, "latin.pdf");
  for (const std::string& line : ListFonts(path)) {
    EXPECT_EQ(line.find("Liberation"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace pdf
