// A bundled face as a simple font for Windows-1252 text, as tagged documents draw with it: the
// bytes shown as themselves, widths from the face, and a file whose readers find every glyph and
// every character.
#include <gtest/gtest.h>

#include <string>

#include "base/text_encoding.h"
#include "pdfwriter/fonts/bundled_faces.h"
#include "pdfwriter/fonts/embedded_face_font.h"
#include "pdfwriter/fonts/win_ansi_face_font.h"
#include "pdfwriter/layout/document.h"
#include "support/pdf_tools.h"
#include "support/save_to_file.h"
#include "support/temp_dir.h"

namespace pdf {
namespace {

TEST(WinAnsiFaceFont, MeasuresAsTheSameFaceEmbeddedForUnicode) {
  auto simple = WinAnsiFaceFont::Create(BundledFaceData(BundledFace::kSerifRegular));
  auto unicode = EmbeddedFont::Create(BundledFaceData(BundledFace::kSerifRegular));
  ASSERT_TRUE(simple.ok() && unicode.ok());
  EmbeddedFaceFont face(std::move(unicode).value());
  const std::string utf8 = "Zo\xc3\xab pays \xe2\x82\xac" "5 \xe2\x80\x94 (net)";
  std::string bytes;
  ASSERT_TRUE(base::Utf8ToWindows1252(utf8, bytes));
  EXPECT_EQ(simple.value()->Units(bytes), face.Units(utf8));
  EXPECT_TRUE(simple.value()->ShowsLiteralBytes());
  std::string operand;
  simple.value()->AppendShowOperand(bytes, operand);
  EXPECT_EQ(operand, "(Zo\\353 pays \\2005 \\227 \\(net\\))");
}

// Drawn in a tagged document, where every font is embedded: the text a reader copies is the text
// drawn, and the fonts are simple TrueType fonts with their programs.
TEST(WinAnsiFaceFont, ATaggedDocumentDrawsWindows1252TextWithIt) {
  DocumentOptions options;
  options.title = "Fonts";
  options.tagged = true;
  options.language = "en-US";
  Document doc(Orientation::kPortrait, options);
  doc.SetTextEncoding(base::TextEncoding::kUtf8);
  doc.AddPage();
  doc.BeginElement("Document");
  doc.BeginElement("P");
  doc.SetFont("Times", FontStyle::kRegular, 12);
  doc.Write(14, "Zo\xc3\xab M\xc3\xbcller pays \xe2\x82\xac" "5");
  doc.LineBreak(14);
  doc.SetFont("Helvetica", FontStyle::kBold, 12);
  doc.Write(14, "Cohen & Sons \xe2\x80\x94 \xd0\x98\xd1\x80\xd0\xb8\xd0\xbd\xd0\xb0");
  doc.LineBreak(14);
  doc.Write(14, "Tab\there");
  doc.EndElement();
  doc.EndElement();
  const testing_support::TempDir dir;
  const std::string path = dir.File("fonts.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  const std::string fonts = testing_support::RunTool("pdffonts '" + path + "'").text;
  EXPECT_NE(fonts.find("TrueType          WinAnsi          yes yes yes"), std::string::npos)
      << fonts;
  // Cyrillic is beyond Windows-1252: that word takes the face embedded for Unicode.
  EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos)
      << fonts;
  const std::string text = testing_support::ExtractText(path);
  EXPECT_NE(text.find("Zo\xc3\xab M\xc3\xbcller pays \xe2\x82\xac" "5"), std::string::npos) << text;
  EXPECT_NE(text.find("Cohen & Sons \xe2\x80\x94 \xd0\x98\xd1\x80\xd0\xb8\xd0\xbd\xd0\xb0"),
            std::string::npos)
      << text;
  EXPECT_EQ(testing_support::RunTool("qpdf --check '" + path + "'").status, 0);
  // A control character shows nothing: drawn with the simple font it would show .notdef.
  const std::string content =
      testing_support::RunTool("qpdf --qdf --object-streams=disable '" + path + "' -").text;
  EXPECT_NE(content.find("(Tabhere)"), std::string::npos);
}

}  // namespace
}  // namespace pdf
