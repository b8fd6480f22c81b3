// Names in scripts the bundled faces lack, drawn with faces from the machine (the Noto faces the
// set-up script installs): shaped, embedded as subsets, copied back as typed by pdftotext, in
// ordinary, archival and tagged documents; faces named first win, and what the log says.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "pdfwriter/layout/document.h"
#include "support/pdf_tools.h"
#include "support/save_to_file.h"
#include "support/temp_dir.h"
#include "support/utf8_document.h"

namespace pdf {
namespace {

using testing_support::CopiedText;
using testing_support::ListFonts;
using testing_support::TempDir;
using testing_support::Utf8Document;

const std::string kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

std::string AllFonts(const std::string& path) {
  std::string all;
  for (const std::string& font : ListFonts(path)) all += font + "\n";
  return all;
}

enum class Mode { kOrdinary, kArchival, kTagged };

// A document like Utf8Document's, made in `options`.
Document MadeDocument(const DocumentOptions& options) {
  Document doc(Orientation::kPortrait, options);
  doc.SetTextEncoding(base::TextEncoding::kUtf8);
  doc.SetMargins(40, 40, 40);
  doc.SetCreationTime(1700000000);
  doc.AddPage();
  doc.SetFont("Times", FontStyle::kRegular, 12);
  return doc;
}

Document WithFontSources(std::vector<std::string> sources) {
  DocumentOptions options;
  options.font_sources = std::move(sources);
  return MadeDocument(options);
}

struct ScriptCase {
  const char* name;
  friend void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }
  std::string typed;
  std::string font_type;  // What pdffonts calls the embedded face's kind.
};

class MachineFacesTest : public ::testing::TestWithParam<std::tuple<ScriptCase, Mode>> {
 protected:
  void SetUp() override {
    if (!testing_support::HaveProgram("pdftotext") || !testing_support::HaveProgram("pdffonts")) {
      GTEST_SKIP() << "poppler-utils not installed";
    }
  }
  TempDir dir_;
};

TEST_P(MachineFacesTest, NamePrintsInAFaceFromTheMachineAndCopiesAsTyped) {
  const auto& [c, mode] = GetParam();
  DocumentOptions options;
  options.title = "Names";
  options.archival = mode == Mode::kArchival;
  options.tagged = mode == Mode::kTagged;
  options.language = "en-US";
  Document doc = MadeDocument(options);
  if (mode == Mode::kTagged) {
    doc.BeginElement("Document");
    doc.BeginElement("P");
  }
  doc.Write(12, c.typed);
  if (mode == Mode::kTagged) {
    doc.EndElement();
    doc.EndElement();
  }
  const std::string path = dir_.File("names.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  EXPECT_EQ(CopiedText(path), c.typed);
  const std::string fonts = AllFonts(path);
  EXPECT_NE(fonts.find(c.font_type), std::string::npos) << fonts;
  EXPECT_EQ(testing_support::ReaderComplaints(path), "");
  const std::vector<std::string> notes = doc.FontNotes();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0].rfind("using ", 0), 0u) << notes[0];
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MachineFacesTest,
    ::testing::Combine(
        ::testing::Values(
            ScriptCase{"ChineseSimplified", "\xE7\x8E\x8B \xE5\xB0\x8F\xE6\x98\x8E", "CID Type 0C"},
            ScriptCase{"ChineseTraditional", "\xE9\x99\xB3\xE5\xBF\x97\xE8\xB1\xAA", "CID Type 0C"},
            ScriptCase{"Japanese", "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89 \xE5\xA4\xAA\xE9\x83\x8E",
                       "CID Type 0C"},
            ScriptCase{"Korean", "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80", "CID Type 0C"},
            ScriptCase{"Hindi", "\xE0\xA4\xB6\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\xAE\xE0\xA4\xBE",
                       "CID TrueType"},
            ScriptCase{"Thai", "\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2 "
                               "\xE0\xB8\x8A\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB8\x87",
                       "CID TrueType"},
            ScriptCase{"Arabic", "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", "CID TrueType"},
            // Ali-Akbar, a zero-width non-joiner keeping its two parts apart.
            ScriptCase{"PersianWithANonJoiner",
                       "\xD8\xB9\xD9\x84\xDB\x8C\xE2\x80\x8C\xD8\xA7\xDA\xA9\xD8\xA8\xD8\xB1",
                       "CID TrueType"}),
        ::testing::Values(Mode::kOrdinary, Mode::kArchival, Mode::kTagged)),
    [](const auto& info) {
      const Mode mode = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) +
             (mode == Mode::kOrdinary ? "" : mode == Mode::kArchival ? "Archival" : "Tagged");
    });

class MachineFacesNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveProgram("pdffonts")) GTEST_SKIP() << "poppler-utils not installed";
  }
  TempDir dir_;
};

// A face the settings name is tried before the installed ones, and the log names it.
TEST_F(MachineFacesNotesTest, NamedFaceComesFirst) {
  Document doc = WithFontSources({kCjkBold});
  doc.Write(12, "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E");
  const std::string path = dir_.File("named.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  EXPECT_NE(AllFonts(path).find("NotoSansCJKjp-Bold"), std::string::npos) << AllFonts(path);
  EXPECT_EQ(doc.FontNotes(),
            std::vector<std::string>{"using Noto Sans CJK JP (" + kCjkBold + ") for 3 characters"});
}

// Latin text never asks for a face: nothing is said, nothing more is embedded.
TEST_F(MachineFacesNotesTest, LatinTextUsesNoFaceFromTheMachine) {
  Document doc = WithFontSources({kCjkBold});
  doc.Write(12, "\xC5\x81ukasz \xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC");
  const std::string path = dir_.File("latin.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  EXPECT_EQ(AllFonts(path).find("Noto"), std::string::npos) << AllFonts(path);
  EXPECT_TRUE(doc.FontNotes().empty());
}

// A character no face has shows as the white square and is named once, with how to add a face;
// a named face that cannot be read is named with the reason. (Words of more than one letter:
// pdftotext reads a line of single letters at even gaps, "x y z", as one letter-spaced word.)
TEST_F(MachineFacesNotesTest, UncoveredCharacterAndDamagedFaceAreNamed) {
  const std::string damaged = dir_.Write("damaged.ttf", "Line1=Acme");
  Document doc = WithFontSources({damaged});
  doc.Write(12,
            "Wang \xF4\x8F\xBF\xBD \xE4\xB8\xAD\xE5\x9B\xBD \xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD");
  const std::string path = dir_.File("uncovered.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  EXPECT_EQ(CopiedText(path),
            "Wang \xEF\xBF\xBD \xE4\xB8\xAD\xE5\x9B\xBD \xEF\xBF\xBD\xEF\xBF\xBD");
  const std::vector<std::string> notes = doc.FontNotes();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "font " + damaged + ": not a TrueType or OpenType font file");
  EXPECT_EQ(notes[1].rfind("using Noto ", 0), 0u) << notes[1];
  EXPECT_EQ(notes[2].rfind("no font has U+10FFFD: ", 0), 0u) << notes[2];
  EXPECT_NE(notes[2].find("Fonts="), std::string::npos) << notes[2];
}

// A Chinese company name too long for the line wraps between ideographs, every line within it.
TEST_F(MachineFacesNotesTest, LongChineseNameWrapsBetweenIdeographs) {
  Document doc = Utf8Document();
  std::string name;
  for (int i = 0; i < 16; ++i) name += "\xE4\xB8\x8A\xE6\xB5\xB7\xE5\x8C\x96\xE5\xB7\xA5";
  doc.Write(12, name);
  const std::string path = dir_.File("wrapped.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  const auto words = testing_support::ExtractWords(path);
  ASSERT_GT(words.size(), 1u);
  std::string joined;
  for (const auto& word : words) {
    EXPECT_LE(word.x_max, doc.PageSize().width - 40 + 0.01) << word.text;
    joined += word.text;
  }
  EXPECT_EQ(joined, name);
}

}  // namespace
}  // namespace pdf
