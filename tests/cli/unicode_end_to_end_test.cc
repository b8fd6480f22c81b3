// Names beyond ASCII, end to end: UTF-8 and Windows-1252 sources, a byte-order mark, letters beyond
// Windows-1252 drawn with an embedded face, and a letter no bundled face has; each PDF read back
// with real readers. The fit report in PC mode writes nothing outside the test's folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text_encoding.h"
#include "support/child_process.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ExtractText;
using testing_support::ExtractWords;
using testing_support::Finished;
using testing_support::ListFonts;
using testing_support::ReaderComplaints;
using testing_support::TempDir;

const std::string kBinary = GR_BINARY_DIR "/generate_report";

// A fit report in PC mode; `header` and `bottom` are the rows that carry the names.
std::string FitReportData(const std::string& header, const std::string& bottom) {
  return header + ",PFT-20417,2024-01-15,2024-06-03,1717430400\n"
         "OSHA CNP,15.0 mmH2O,3M 7502 Half Facepiece,Medium,Elastomeric\n"
         "1,Normal Breathing,0.21%,476\n"
         "2,Deep Breathing,0.28%,357\n" +
         bottom + ",100,318,0.31%,Pass,Annual fit test\n"
         "ppe:Safety Glasses,Ear Plugs\n";
}

class UnicodeEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveProgram("pdftotext") || !testing_support::HaveProgram("pdffonts")) {
      GTEST_SKIP() << "poppler-utils not installed";
    }
  }

  // Runs the fit report on `data` (bytes as given) with the settings file `settings` and the tests'
  // small logo; returns the run and leaves the PDF at Pdf(name).
  Finished Run(const std::string& name, const std::string& data, const std::string& settings) {
    const std::string data_path = temp_.Write(name + ".csv", data);
    const std::string settings_path =
        temp_.Write(name + ".cfg", settings + "Logo=" GR_SOURCE_DIR "/tests/reporting/fixtures/list_logo.png\n");
    return testing_support::RunAndCapture(
        {kBinary, data_path, Pdf(name), "-ifr", "-pc", settings_path}, temp_.path());
  }
  std::string Pdf(const std::string& name) const { return temp_.File(name + ".pdf"); }

  TempDir temp_;
};

std::string AsWindows1252(const std::string& utf8) {
  std::string bytes;
  EXPECT_TRUE(base::Utf8ToWindows1252(utf8, bytes));
  return bytes;
}

bool HasEmbeddedSubset(const std::vector<std::string>& fonts) {
  for (const std::string& line : fonts) {
    if (line.find("+Liberation") != std::string::npos) return true;
  }
  return false;
}

// The same names from a UTF-8 and a Windows-1252 source print alike, with the standard fonts only,
// and the console echoes each source's own bytes.
TEST_F(UnicodeEndToEndTest, Utf8AndWindows1252SourcesPrintTheSameNames) {
  const std::string header = "M\xC3\xBCller,Jos\xC3\xA9,T\xC3\xA9" "cnico,Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale";
  const std::string bottom = "\xC3\x85ngstr\xC3\xB6m,Zo\xC3\xAB";
  const std::string settings = "Line1=Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale\nLine2=\xE2\x82\xAC 5\n";
  Finished utf8 = Run("utf8", FitReportData(header, bottom), settings);
  Finished ansi = Run("ansi", AsWindows1252(FitReportData(header, bottom)), AsWindows1252(settings));
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  ASSERT_EQ(ansi.status, 0) << ansi.err;

  const std::string text = ExtractText(Pdf("utf8"));
  EXPECT_EQ(ExtractText(Pdf("ansi")), text);
  for (const char* expected : {"T\xC3\xA9" "cnico Jos\xC3\xA9 M\xC3\xBCller",
                               "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale", "\xE2\x82\xAC",
                               "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_FALSE(HasEmbeddedSubset(ListFonts(Pdf("utf8"))));
  EXPECT_FALSE(HasEmbeddedSubset(ListFonts(Pdf("ansi"))));
  // The record line shows the bytes of the source it came from.
  EXPECT_NE(utf8.out.find("[M\xC3\xBCller Jos\xC3\xA9 "), std::string::npos) << utf8.out;
  EXPECT_NE(ansi.out.find("[M\xFCller Jos\xE9 "), std::string::npos) << ansi.out;
  EXPECT_EQ(ReaderComplaints(Pdf("ansi")), "");
}

// `utf8` as UTF-16 with its byte-order mark (characters of the basic plane only).
std::string AsUtf16(const std::string& utf8, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t code = base::NextCodePoint(utf8, pos);
    const char high = static_cast<char>(code >> 8);
    const char low = static_cast<char>(code & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// Test data and settings saved as "Unicode text" (UTF-16 with its mark, in either order) read as
// their characters: the names print and copy as written, and the record line shows them in UTF-8.
TEST_F(UnicodeEndToEndTest, Utf16SourcesInEitherByteOrderPrintTheirNames) {
  const std::string data = FitReportData("Nowak,\xC5\x81ukasz,Technik,Zak\xC5\x82" "ady \xC5\xBB\xC3\xB3\xC5\x82w",
                                         "W\xC3\xB3jcik,Anna");
  const std::string settings = "Line1=Zak\xC5\x82" "ady \xC5\xBB\xC3\xB3\xC5\x82w\r\nLine2=\xE2\x82\xAC 5\r\n";
  for (bool big_endian : {false, true}) {
    const std::string name = big_endian ? "utf16be" : "utf16le";
    SCOPED_TRACE(name);
    // The logo line the harness appends goes in a second file: a source is one encoding. The
    // signatures lie beside the data's "\tmp\" folder.
    temp_.Write("u\\tmp\\sub_sigs\\" + name + ".csv", "200,50\n210,55\n");
    temp_.Write("u\\tmp\\op_sigs\\" + name + ".csv", "200,50\n210,55\n");
    Finished run = testing_support::RunAndCapture(
        {kBinary, temp_.Write("u\\tmp\\" + name + ".csv", AsUtf16(data, big_endian)), Pdf(name),
         "-ifr", "-pc",
         temp_.Write(name + ".cfg",
                     AsUtf16(settings + "Logo=" GR_SOURCE_DIR "/tests/reporting/fixtures/list_logo.png\r\n",
                             big_endian))},
        temp_.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string text = ExtractText(Pdf(name));
    for (const char* expected : {"Technik \xC5\x81ukasz Nowak", "Zak\xC5\x82" "ady \xC5\xBB\xC3\xB3\xC5\x82w",
                                 "\xE2\x82\xAC", "Anna W\xC3\xB3jcik"}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_NE(run.out.find("&{[Nowak \xC5\x81ukasz Technik "), std::string::npos) << run.out;
    EXPECT_EQ(ReaderComplaints(Pdf(name)), "");
  }
}

TEST_F(UnicodeEndToEndTest, AByteOrderMarkIsNotPartOfTheFirstName) {
  Finished run = Run("bom", "\xEF\xBB\xBF" + FitReportData("Doe,Jane,Nurse,default", "Sam,Lee"),
                     "\xEF\xBB\xBFLine1=Acme\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ExtractText(Pdf("bom"));
  EXPECT_NE(text.find("Nurse Jane Doe"), std::string::npos) << text;
  EXPECT_NE(text.find("Acme"), std::string::npos) << text;
  EXPECT_EQ(text.find("\xC3\xAF\xC2\xBB\xC2\xBF"), std::string::npos) << text;
  EXPECT_NE(run.out.find("&{[Doe Jane "), std::string::npos) << run.out;
}

// Cyrillic, Polish and Greek names, a mixed line and a letter no bundled face has: extracted exactly
// (the missing letter as U+FFFD), the subject line centred by the embedded face's own widths.
TEST_F(UnicodeEndToEndTest, LettersBeyondWindows1252ComeFromAnEmbeddedSubset) {
  const std::string header =
      "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0,"        // Petrova
      "\xD0\x98\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0,"                        // Irina
      "\xD0\x9B\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x80\xD0\xB0\xD0\xBD\xD1\x82,"  // Laborant
      "Jos\xC3\xA9 \xCE\x96\xCF\x89\xCE\xAE \xF4\x8F\xBF\xBD Wang";  // mixed, with a letter no face has
  const std::string bottom = "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87,\xC5\x81ukasz";  // Zolc, Lukasz
  Finished run = Run("beyond", FitReportData(header, bottom), "Line1=Acme\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string pdf = Pdf("beyond");
  EXPECT_EQ(ReaderComplaints(pdf), "");

  const std::string text = ExtractText(pdf);
  for (const char* expected :
       {"\xD0\x9B\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x80\xD0\xB0\xD0\xBD\xD1\x82 \xD0\x98\xD1\x80\xD0\xB8"
        "\xD0\xBD\xD0\xB0 \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0",
        "Jos\xC3\xA9 \xCE\x96\xCF\x89\xCE\xAE \xEF\xBF\xBD Wang",
        "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87", "Normal Breathing"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // Only the serif face is needed; the standard fonts stay unembedded.
  const std::vector<std::string> fonts = ListFonts(pdf);
  int subsets = 0;
  for (const std::string& line : fonts) {
    if (line.find("+LiberationSerif ") != std::string::npos) {
      ++subsets;
      EXPECT_NE(line.find("CID TrueType"), std::string::npos) << line;
      EXPECT_NE(line.find("Identity-H       yes yes yes"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(subsets, 1);

  // The subject line, 16 pt, centred between the 40 pt margins of the 595.28 pt page and shifted
  // by the cell margin: its middle at 40 + 515.28 / 2 + 2.835.
  double left = 1e9, right = -1e9;
  for (const auto& word : ExtractWords(pdf)) {
    if (word.y_max - word.y_min < 14) continue;  // The 16 pt words only.
    if (word.text.rfind("\xD0", 0) != 0) continue;
    left = std::min(left, word.x_min);
    right = std::max(right, word.x_max);
  }
  EXPECT_NEAR((left + right) / 2, 40 + 515.28 / 2 + 2.835, 0.05);
}

}  // namespace
