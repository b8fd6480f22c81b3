// A font of another kind than the standard ones, behind the same interface: the page writer asks it
// for widths and for the bytes of each text run, and it writes its own objects at save time.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdfwriter/layout/document.h"
#include "pdfwriter/fonts/font.h"
#include "pdfwriter/output/object_writer.h"
#include "pdfwriter/page/page_writer.h"

namespace {

// Every character is 500 units wide; the two bytes C3 A9 are one character. Text is shown as a hex
// string of one byte per character, and the font keeps every text it was asked to show.
class TwoByteFont final : public pdf::Font {
 public:
  std::vector<std::string> shown;
  mutable int written_as = 0;
  mutable int extra_object = 0;

  std::string_view ResourceName() const override { return "F9"; }
  pdf::GlyphAdvance Advance(std::string_view text, size_t at) const override {
    const bool pair = static_cast<unsigned char>(text[at]) == 0xC3 && at + 1 < text.size();
    return pdf::GlyphAdvance{pair ? 2u : 1u, 500};
  }
  long long Units(std::string_view text) const override {
    long long units = 0;
    for (size_t i = 0; i < text.size(); i += Advance(text, i).bytes) units += 500;
    return units;
  }
  void AppendShowOperand(std::string_view text, std::string& out) override {
    shown.emplace_back(text);
    out.append("<");
    for (size_t i = 0; i < text.size(); i += Advance(text, i).bytes) out.append("41");
    out.append(">");
  }
  void WriteObjects(pdf::ObjectWriter& writer, int font_object) const override {
    written_as = font_object;
    extra_object = writer.Allocate();
    writer.Begin(font_object).append("<< /Type /Font /Subtype /Type1 /BaseFont /Courier");
    writer.End();
    writer.Begin(extra_object).append("<< /Note (extra) >>");
    writer.End();
  }
};

struct FontFixture {
  pdf::Document doc{pdf::Orientation::kPortrait};
  TwoByteFont* font = nullptr;

  FontFixture() {
    doc.SetMargins(40, 40, 40);
    doc.SetCompression(false);
    doc.SetCreationTime(0);
    doc.AddPage();
    auto owned = std::make_unique<TwoByteFont>();
    font = owned.get();
    doc.Writer().SetFont(doc.Writer().Fonts().Add(std::move(owned)), 10);
  }
};

TEST(FontInterface, WidthsAndShownBytesComeFromTheFont) {
  FontFixture f;
  EXPECT_DOUBLE_EQ(f.doc.TextWidth("ab\xC3\xA9"), 15);  // Three characters of 5 points.
  f.doc.Write(10, "ab\xC3\xA9");
  EXPECT_DOUBLE_EQ(f.doc.X(), 40 + 15);
  ASSERT_EQ(f.font->shown, std::vector<std::string>{"ab\xC3\xA9"});
  const std::string content = f.doc.PageContent(1);
  EXPECT_NE(content.find("/F9 10 Tf\n"), std::string::npos) << content;
  EXPECT_NE(content.find(" Td <414141> Tj ET\n"), std::string::npos) << content;
}

TEST(FontInterface, AWordWiderThanALineIsCutBetweenCharactersNotInsideOne) {
  FontFixture f;
  // 515.28 points of room less two cell margins hold 101 characters of 5 points.
  std::string word;
  for (int i = 0; i < 102; ++i) word += "\xC3\xA9";
  f.doc.Write(10, word);
  ASSERT_EQ(f.font->shown.size(), 2u);
  EXPECT_EQ(f.font->shown[0].size(), 2u * 101);
  EXPECT_EQ(f.font->shown[1], "\xC3\xA9");
}

TEST(FontInterface, TheFontWritesItsObjectsUnderTheNumberTheResourcesUse) {
  FontFixture f;
  f.doc.Write(10, "x");
  base::Result<std::string> pdf = f.doc.Finish();
  ASSERT_TRUE(pdf.ok());
  const std::string& bytes = pdf.value();
  const std::string ref = "/F9 " + pdf::Ref(f.font->written_as);
  EXPECT_NE(bytes.find(ref), std::string::npos);
  // A number it took for itself lies past every other object and is listed in the table.
  std::string extra = "\n";  // Built up in steps: g++ 12 warns wrongly on "\n" + std::string.
  extra.append(std::to_string(f.font->extra_object)).append(" 0 obj\n<< /Note");
  const size_t at = bytes.find(extra);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(bytes.find("trailer\n<< /Size " + std::to_string(f.font->extra_object + 1) + " "),
            std::string::npos);
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at + 1);
  EXPECT_NE(bytes.find(entry), std::string::npos);
}

TEST(BreakLine, LiesTheBottomBreakMarginAboveTheEdge) {
  EXPECT_NEAR(pdf::Document(pdf::Orientation::kPortrait).PageBreakY(), 785.19, 1e-9);
  EXPECT_NEAR(pdf::Document(pdf::Orientation::kLandscape).PageBreakY(), 538.58, 1e-9);
}

}  // namespace
