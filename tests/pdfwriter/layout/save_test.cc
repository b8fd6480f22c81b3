// Finishing and saving: the page-count alias, the footer of the last page, the file on disk.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "pdfwriter/layout/document.h"
#include "pdfwriter/compression/flate.h"
#include "support/picture_files.h"
#include "support/page_reader.h"
#include "support/temp_dir.h"
#include "support/count.h"
#include "support/save_to_file.h"

namespace {

// A landscape report document with the "Page n/{nb}" footer, as the list reports make it.
pdf::Document FooterDocument() {
  pdf::Document doc(pdf::Orientation::kLandscape);
  doc.SetPictureReader(testing_support::ReadPicturesFromDisk());
  doc.SetMargins(40, 40, 40);
  doc.SetFooterHook([](pdf::Document& d) {
    d.SetY(-20);
    d.SetFont("Arial", pdf::FontStyle::kItalic, 8);
    d.Cell(0, 10, "Page " + std::to_string(d.PageNumber()) + "/{nb}", pdf::Align::kCenter);
  });
  doc.AliasPageCount("{nb}");
  // Every text of these documents is the document's own: the alias may stand anywhere in them.
  doc.SetPageCountText(true);
  doc.SetCompression(false);
  doc.SetCreationTime(1700000000);
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  return doc;
}

using testing_support::Count;

TEST(Save, ThePageCountAliasIsReplacedOnEveryPage) {
  pdf::Document doc = FooterDocument();
  doc.Write(12, "Line1 says {nb} pages");
  doc.AddPage();
  doc.AddPage();
  auto bytes = doc.Finish();
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const std::string& pdf = bytes.value();
  EXPECT_EQ(Count(pdf, "(Page 1/3)"), 1u);
  EXPECT_EQ(Count(pdf, "(Page 2/3)"), 1u);
  EXPECT_EQ(Count(pdf, "(Page 3/3)"), 1u);  // The last page's footer ran at finishing.
  EXPECT_EQ(Count(pdf, "(Line1 says 3 pages)"), 1u);
  EXPECT_EQ(pdf.find("{nb}"), std::string::npos);
}

// The body of stream object `number`, inflated when its dictionary names the Flate filter.
std::string StreamText(const std::string& pdf, int number) {
  const size_t object = pdf.find("\n" + std::to_string(number) + " 0 obj");
  if (object == std::string::npos) return "<missing object>";
  const size_t begin = pdf.find("stream\n", object) + 7;
  const std::string body = pdf.substr(begin, pdf.find("\nendstream", begin) - begin);
  if (pdf.substr(object, begin - object).find("/FlateDecode") == std::string::npos) return body;
  std::string text;
  return pdf::Inflate(body, text) ? text : "<damaged stream>";
}

// The content of each page of a saved PDF: its content streams (one, or an array) joined.
std::vector<std::string> PageContents(const std::string& pdf) {
  std::vector<std::string> pages;
  for (size_t at = pdf.find("/Contents "); at != std::string::npos;
       at = pdf.find("/Contents ", at + 1)) {
    const size_t end = pdf.find(">>", at);
    std::string text;
    size_t number_at = at + 10;
    if (pdf[number_at] == '[') ++number_at;
    while (number_at < end && std::isdigit(static_cast<unsigned char>(pdf[number_at]))) {
      size_t digits = 0;
      text += StreamText(pdf, std::stoi(pdf.substr(number_at, 12), &digits));
      number_at += digits + 5;  // Past " 0 R" and the space or bracket after it.
    }
    pages.push_back(text);
  }
  return pages;
}

// Pages are compressed as they close, the lines from the first alias on kept as text and saved as a
// second stream: each page's streams must join to exactly what an uncompressed save writes, whether
// the alias stands in the body, only in the footer, or was set after pages had closed.
TEST(Save, CompressedPagesInflateToTheUncompressedContent) {
  for (bool late_alias : {false, true}) {
    auto draw = [late_alias](bool compress) {
      pdf::Document doc = FooterDocument();
      doc.SetCompression(compress);
      if (late_alias) doc.AliasPageCount("#");
      doc.Write(12, "Line1 says {nb} pages (and # too)");
      for (int i = 0; i < 40; ++i) doc.Write(12, "row " + std::to_string(i) + " ");
      doc.AddPage();
      doc.Write(12, "no alias in the body");
      doc.AddPage();
      if (late_alias) doc.AliasPageCount("{nb}");
      return doc.Finish();
    };
    auto plain = draw(false);
    auto packed = draw(true);
    ASSERT_TRUE(plain.ok() && packed.ok());
    const std::vector<std::string> expected = PageContents(plain.value());
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(PageContents(packed.value()), expected) << "late alias: " << late_alias;
  }
}

TEST(Save, TheFooterIsCentredAsMeasuredWithTheMarker) {
  pdf::Document doc = FooterDocument();
  ASSERT_TRUE(doc.Finish().ok());
  auto runs = testing_support::ReadPage(doc, 1).Find("Page 1/{nb}");  // Before replacement.
  ASSERT_EQ(runs.size(), 1u);
  doc.SetFont("Arial", pdf::FontStyle::kItalic, 8);
  EXPECT_NEAR(runs[0].x, 40 + (761.89 - doc.TextWidth("Page 1/{nb}")) / 2, 0.002);
  EXPECT_NEAR(runs[0].baseline, 582.68, 0.002);
}

TEST(Save, OnlyTextIsReplacedAndTheMarkerMayHoldSpecialBytes) {
  pdf::Document doc(pdf::Orientation::kPortrait);
  doc.AliasPageCount("(1)");
  doc.SetCompression(false);
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  doc.SetPageCountText(true);
  doc.Write(12, "of (1) and \\(1)");
  doc.SetLineWidth(1);  // "1 w" must survive.
  auto bytes = doc.Finish();
  ASSERT_TRUE(bytes.ok());
  EXPECT_NE(bytes.value().find("(of 1 and \\\\1)"), std::string::npos);
  EXPECT_NE(bytes.value().find("\n1 w\n"), std::string::npos);
}

TEST(Save, TheSameDrawingAndClockGiveTheSameBytes) {
  auto draw = [] {
    pdf::Document doc = FooterDocument();
    doc.SetCompression(true);
    doc.Write(12, "same");
    return doc.Finish().value();
  };
  const std::string first = draw();
  EXPECT_EQ(first, draw());
  EXPECT_NE(first.find("/Producer (generate_report "), std::string::npos);
  EXPECT_NE(first.find("/CreationDate (D:20231114221320Z)"), std::string::npos);
  EXPECT_NE(first.find("/ModDate (D:20231114221320Z)"), std::string::npos);
  EXPECT_NE(first.find("/FlateDecode"), std::string::npos);
}

TEST(Save, OnlyTheFontsInUseAreWrittenOnceEach) {
  pdf::Document doc = FooterDocument();
  doc.SetFont("Times", pdf::FontStyle::kBold, 12);  // Selected but never drawn with.
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  doc.Write(12, "a");
  doc.AddPage();
  doc.Write(12, "b");
  doc.SetFont("Symbol", pdf::FontStyle::kRegular, 12);
  doc.Write(12, "c");
  const std::string pdf = doc.Finish().value();
  EXPECT_EQ(Count(pdf, "/BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>"), 1u);
  EXPECT_EQ(Count(pdf, "/BaseFont /Helvetica-Oblique /Encoding /WinAnsiEncoding >>"), 1u);
  EXPECT_EQ(Count(pdf, "/BaseFont /Symbol >>"), 1u);
  EXPECT_EQ(pdf.find("Times-Bold"), std::string::npos);
}

TEST(Save, WritesTheFileAndQpdfFindsNoFault) {
  testing_support::TempDir dir;
  pdf::Document doc = FooterDocument();
  doc.SetCompression(true);
  doc.SetLineWidth(1);
  for (int row = 0; row < 60; ++row) {
    doc.MoveTo(40, doc.Y());
    doc.Write(15, "Row " + std::to_string(row) + " (\xC3\xA9) \\ {nb}\n");
  }
  doc.MoveTo(40, 100);
  doc.LineTo(500, 100);
  doc.Stroke();
  doc.Rect(40, 120, 100, 20, pdf::RectStyle::kFill);
  const std::string path = dir.File("report.pdf");
  ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok());
  auto bytes = base::ReadFileBytes(path);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(bytes.value().rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(doc.PageCount(), 2);

  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf not installed";
  const std::string command = "qpdf --check '" + path + "' >" + dir.File("qpdf.txt") + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string report = base::ReadFileBytes(dir.File("qpdf.txt")).value();
  EXPECT_NE(report.find("No syntax or stream encoding errors found"), std::string::npos) << report;
  EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
}

TEST(Save, ALatchedErrorIsReturnedAndNothingIsWritten) {
  pdf::Document doc = FooterDocument();
  testing_support::TempDir dir;
  doc.Image(dir.Write("logo", "no picture"), 0, 0, 100, 0);
  int writes = 0;
  base::Status status = doc.Save([&](const std::vector<std::string_view>&) {
    ++writes;
    return base::Status::Ok();
  });
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(),
            "image file has no extension and no type was specified: " + dir.File("logo"));
  EXPECT_EQ(writes, 0);
}

TEST(Save, AFailedWriteIsReturnedAndTheDocumentStaysWhole) {
  pdf::Document doc = FooterDocument();
  doc.Write(12, "text");
  base::Status failed = doc.Save([](const std::vector<std::string_view>&) {
    return base::Status::Error("write out.pdf: No space left on device");
  });
  EXPECT_EQ(failed.message(), "write out.pdf: No space left on device");

  // A later save gets the whole file, and the footer ran once, not per save.
  std::string file;
  ASSERT_TRUE(doc.Save([&](const std::vector<std::string_view>& pieces) {
    for (std::string_view piece : pieces) file.append(piece);
    return base::Status::Ok();
  }).ok());
  EXPECT_EQ(file, doc.Finish().value());
  auto pages = testing_support::ReadPage(doc, 1);
  EXPECT_EQ(pages.Find("Page 1/{nb}").size(), 1u);
}

TEST(Save, AnEmptyDocumentGetsOneBlankPage) {
  pdf::Document doc(pdf::Orientation::kPortrait);
  auto bytes = doc.Finish();
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_NE(bytes.value().find("/Count 1"), std::string::npos);
}

}  // namespace
