// Document state: pages and what they inherit, fonts, paths, rectangles and latched errors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdfwriter/layout/document.h"
#include "support/picture_files.h"
#include "support/page_reader.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadPage;

// Gives the tests a portrait document with one page open and the position at the 40 point margins.
// No font is set, so a test that draws text has to call SetFont first, or the first Write that has
// something to draw latches an error.
pdf::Document ReportPage() {
  pdf::Document doc(pdf::Orientation::kPortrait);
  doc.SetPictureReader(testing_support::ReadPicturesFromDisk());
  doc.SetMargins(40, 40, 40);
  doc.AddPage();
  return doc;
}

// The size, font size and margins can be read before there is a page, while the page number stays
// 0 until AddPage. Pages count from 1. The rfind with position 0 matches only at the very start,
// so the set-up operators have to come before anything else on the page.
TEST(Document, StartsWithoutAPageInTheSizeOfItsOrientation) {
  pdf::Document portrait(pdf::Orientation::kPortrait);
  pdf::Document landscape(pdf::Orientation::kLandscape);
  EXPECT_EQ(portrait.PageSize().width, 595.28);
  EXPECT_EQ(portrait.PageSize().height, 841.89);
  EXPECT_EQ(landscape.PageSize().width, 841.89);
  EXPECT_EQ(landscape.PageSize().height, 595.28);
  EXPECT_EQ(portrait.PageNumber(), 0);
  EXPECT_EQ(portrait.FontSize(), 12);
  EXPECT_EQ(portrait.LeftMargin(), 28.35);
  portrait.AddPage();
  EXPECT_EQ(portrait.PageNumber(), 1);
  EXPECT_EQ(portrait.X(), 28.35);
  EXPECT_EQ(portrait.Y(), 28.35);
  // Butt caps, mitred joins and the initial line width on every page.
  EXPECT_EQ(portrait.PageContent(1).rfind("0 J 0 j\n0.567 w\n", 0), 0u);
}

// Family names match whatever their case, and Arial is drawn with the Helvetica base font.
TEST(Document, FontFamiliesMapToTheBaseFonts) {
  struct Case {
    std::string family;
    pdf::FontStyle style;
    std::string font;
  };
  const std::vector<Case> cases = {
      {"Times", pdf::FontStyle::kRegular, "Times-Roman"},
      {"times", pdf::FontStyle::kBold, "Times-Bold"},
      {"Arial", pdf::FontStyle::kItalic, "Helvetica-Oblique"},
      {"ARIAL", pdf::FontStyle::kRegular, "Helvetica"},
      {"Courier", pdf::FontStyle::kBoldItalic, "Courier-BoldOblique"},
  };
  for (const Case& c : cases) {
    // A fresh document for each case keeps the run count at one and stops an error latched by one
    // family from silencing the next.
    pdf::Document doc = ReportPage();
    doc.SetFont(c.family, c.style, 10);
    doc.Write(10, "x");
    auto runs = ReadPage(doc, 1).texts;
    ASSERT_EQ(runs.size(), 1u) << c.family;
    EXPECT_EQ(runs[0].font, c.font) << c.family;
    EXPECT_FALSE(doc.HasError()) << c.family;
  }
}

// Size and style can be set before a family. The 9 points set first survive SetFont because a size
// of 0 means no change, and later style or size calls leave the family as it is.
TEST(Document, FontStyleAndSizeKeepTheRestOfTheFont) {
  pdf::Document doc = ReportPage();
  doc.SetFontStyle(pdf::FontStyle::kBold);  // No font yet: not an error.
  doc.SetFontSize(9);
  EXPECT_FALSE(doc.HasError());
  doc.SetFont("Times", pdf::FontStyle::kBold, 0);  // Size 0 keeps 9.
  EXPECT_EQ(doc.FontSize(), 9);
  doc.Write(9, "a");
  doc.SetFontStyle(pdf::FontStyle::kRegular);
  doc.Write(9, "b");
  doc.SetFontSize(16);
  doc.Write(9, "c");
  auto runs = ReadPage(doc, 1).texts;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].font, "Times-Bold");
  EXPECT_EQ(runs[1].font, "Times-Roman");
  EXPECT_EQ(runs[2].font, "Times-Roman");
  EXPECT_EQ(runs[2].size, 16);
  // Glyph widths are thousandths of the font size, so at 16 points the expected width is 16 *
  // 0.444 = 7.104.
  EXPECT_NEAR(doc.TextWidth("c"), 16 * 0.444, 1e-9);  // Times-Roman 'c' is 444 units wide.
}

// The first and the last "Tf" are at the same place, so five writes in one font do not select it
// more than once.
TEST(Document, TheFontIsSelectedOnlyWhenItChangesOnAPage) {
  pdf::Document doc = ReportPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 11);
  for (int i = 0; i < 5; ++i) doc.Write(11, "cell ");
  const std::string content = doc.PageContent(1);
  EXPECT_EQ(content.find("Tf"), content.rfind("Tf"));
}

TEST(Document, AClipSavesAndRestoresTheStateAndTheFontIsSelectedAgainAfterIt) {
  pdf::Document doc = ReportPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 11);
  doc.Write(11, "before ");
  // The rectangle is given from the top of the page, but PDF measures from the bottom: 841.89 -
  // 200 - 15 = 626.89 is the lower edge expected in the content below.
  doc.BeginClip(100, 200, 50, 15);
  doc.SetTextColor(192, 0, 0);
  doc.SetFontSize(9);
  doc.SetLineWidth(2);
  doc.MoveTo(100, 200);
  doc.Cell(50, 11, "a text far wider than its clip", pdf::Align::kLeft);
  doc.EndClip();
  doc.Write(11, "after");
  const std::string content = doc.PageContent(1);
  // q, the rectangle in PDF coordinates (y up), clip, no paint; Q after the text.
  const size_t q = content.find("q 100 626.89 50 15 re W n\n");
  ASSERT_NE(q, std::string::npos) << content;
  const size_t inside = content.find("(a text far wider than its clip)");
  // The search starts at the clip's own q, so a restore written earlier on the page cannot be
  // taken for its end.
  const size_t end = content.find("Q\n", q);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(q, inside);
  EXPECT_LT(inside, end);
  // What was set inside the clip is said again after it: line width, font, colour.
  const std::string after = content.substr(end);
  // Q puts the viewer back to the line width, font and colour from before q, while the document
  // goes on with the values set inside the clip. Unless they are written again, later drawing
  // would not match what the document reports.
  EXPECT_NE(after.find(" w\n"), std::string::npos) << after;
  EXPECT_NE(after.find("Tf"), std::string::npos) << after;
  EXPECT_NE(after.find("rg"), std::string::npos) << after;
  const auto runs = ReadPage(doc, 1).texts;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[0].clipped);
  EXPECT_TRUE(runs[1].clipped);
  EXPECT_FALSE(runs[2].clipped);
}

// Page 1 leaves its clip for AddPage to close. Page 2 closes one clip itself and leaves a second
// for Finish, so the counts are right only once Finish has run.
TEST(Document, APageBreakOrTheFinishEndsAnOpenClip) {
  pdf::Document doc = ReportPage();
  doc.SetCompression(false);
  doc.SetFont("Times", pdf::FontStyle::kRegular, 11);
  doc.BeginClip(40, 40, 100, 15);
  doc.AddPage();
  doc.BeginClip(40, 40, 100, 15);
  doc.EndClip();
  doc.EndClip();  // Nothing open: nothing written.
  doc.BeginClip(40, 40, 100, 15);
  base::Result<std::string> pdf = doc.Finish();
  ASSERT_TRUE(pdf.ok());
  for (int page = 1; page <= 2; ++page) {
    const std::string content = doc.PageContent(page);
    size_t saves = 0, restores = 0;
    for (size_t i = 0; i < content.size(); ++i) {
      // An operator counts only at the start of a line, so the same letter inside other content is
      // not taken for a save or restore.
      if (content.compare(i, 2, "q ") == 0 && (i == 0 || content[i - 1] == '\n')) ++saves;
      if (content.compare(i, 2, "Q\n") == 0 && (i == 0 || content[i - 1] == '\n')) ++restores;
    }
    EXPECT_EQ(saves, restores) << content;
    EXPECT_GE(saves, 1u);
  }
}

// The hook changes the same document that the caller is drawing with, so its font, line width,
// dash and colour would leak into page 2 if they were not put back.
TEST(Document, ANewPageStartsWithTheStateBeforeTheFooterRan) {
  pdf::Document doc = ReportPage();
  doc.SetFooterHook([](pdf::Document& d) {
    d.SetFont("Arial", pdf::FontStyle::kItalic, 8);
    d.SetLineWidth(5);
    d.SetDashPattern({}, 0);
    d.SetTextColor(0, 0, 255);
  });
  doc.SetFont("Times", pdf::FontStyle::kBold, 14);
  doc.SetLineWidth(2);
  doc.SetDashPattern({3, 2}, 0);
  doc.SetTextColor(255, 0, 0);
  doc.MoveTo(300, 300);
  // Ends page 1, which runs the footer, and then opens page 2. The position is not carried over:
  // it goes from 300, 300 to the margins.
  doc.AddPage();

  EXPECT_EQ(doc.X(), 40);
  EXPECT_EQ(doc.Y(), 40);
  EXPECT_EQ(doc.FontSize(), 14);
  doc.Write(14, "carried");
  doc.MoveTo(40, 100);
  doc.LineTo(200, 100);
  doc.Stroke();
  doc.Rect(40, 120, 50, 30, pdf::RectStyle::kOutline);
  auto page = ReadPage(doc, 2);
  ASSERT_EQ(page.texts.size(), 1u);
  EXPECT_EQ(page.texts[0].font, "Times-Bold");
  EXPECT_EQ(page.texts[0].size, 14);
  EXPECT_EQ(page.texts[0].color, (testing_support::Color{255, 0, 0}));
  ASSERT_EQ(page.segments.size(), 1u);
  EXPECT_EQ(page.segments[0].line_width, 2);
  EXPECT_TRUE(page.segments[0].dashed);
  ASSERT_EQ(page.rectangles.size(), 1u);
  EXPECT_TRUE(page.rectangles[0].dashed);
}

TEST(Document, PathsPaintOnlyTheirSegmentsWithTheStateAtStroke) {
  pdf::Document doc = ReportPage();
  doc.MoveTo(10, 10);  // A lone move, e.g. to place text: leaves no mark.
  doc.MoveTo(40, 109.3);
  doc.LineTo(550, 109.3);
  doc.SetLineWidth(1);  // Set after the segment, before the stroke: the line is 1 wide.
  doc.Stroke();
  // LineTo moves the position to its end point and Stroke leaves it there.
  EXPECT_EQ(doc.X(), 550);
  doc.SetDashPattern({4, 2}, 1);
  doc.MoveTo(100, 200);
  doc.LineTo(100, 300);
  doc.LineTo(150, 300);
  doc.Stroke();
  doc.SetDashPattern({}, 0);
  doc.MoveTo(5, 5);
  doc.Rect(60, 400, 100, 50, pdf::RectStyle::kOutline);
  doc.Rect(60, 500, 10, 5, pdf::RectStyle::kFill);
  EXPECT_EQ(doc.X(), 5);  // Rectangles leave the position alone.

  auto page = ReadPage(doc, 1);
  // One segment from the first stroke and two from the second, joined at 100, 300. The lone move
  // to 10, 10 adds none.
  ASSERT_EQ(page.segments.size(), 3u);
  EXPECT_NEAR(page.segments[0].x1, 40, 1e-9);
  EXPECT_NEAR(page.segments[0].y1, 109.3, 1e-9);
  EXPECT_NEAR(page.segments[0].x2, 550, 1e-9);
  EXPECT_EQ(page.segments[0].line_width, 1);
  EXPECT_FALSE(page.segments[0].dashed);
  EXPECT_NEAR(page.segments[2].y2, 300, 1e-9);
  EXPECT_TRUE(page.segments[2].dashed);
  ASSERT_EQ(page.rectangles.size(), 2u);
  EXPECT_NEAR(page.rectangles[0].y, 400, 1e-9);
  EXPECT_EQ(page.rectangles[0].h, 50);
  EXPECT_FALSE(page.rectangles[0].dashed);
  EXPECT_TRUE(page.rectangles[1].filled);
}

// PDF wants dash lengths that are not negative and not all zero. Each of the two patterns breaks
// one of these rules, and neither may reach the page content.
TEST(Document, DashPatternsViewersWouldRejectDrawSolid) {
  pdf::Document doc = ReportPage();
  doc.SetDashPattern({0, 0}, 0);
  doc.SetDashPattern({3, -1}, 0);
  const std::string content = doc.PageContent(1);
  EXPECT_EQ(content.find("[0 0]"), std::string::npos);
  EXPECT_EQ(content.find("-1"), std::string::npos);
}

// Two calls fail in a row, the unknown family and then the missing picture, and only the first
// message is kept.
TEST(Document, TheFirstErrorIsLatchedAndLaterDrawingDoesNothing) {
  testing_support::TempDir dir;
  pdf::Document doc = ReportPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  doc.Write(12, "before");
  doc.SetFont("Garamond", pdf::FontStyle::kRegular, 12);
  doc.Image(dir.File("missing.png"), 0, 0, 100, 0);
  ASSERT_TRUE(doc.HasError());
  EXPECT_EQ(doc.FirstError().message(), "unknown font family: Garamond");

  // Taken after both failures, so the comparison at the end shows that the later calls wrote
  // nothing.
  const std::string content = doc.PageContent(1);
  doc.SetFont("Arial", pdf::FontStyle::kRegular, 20);
  doc.Write(12, "after");
  doc.WriteCentred(0, 12, "after");
  doc.Cell(50, 12, "after", pdf::Align::kLeft);
  doc.AddPage();
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.FontSize(), 12);
  // Times is still set, yet measuring gives 0 once an error is latched, so code that divides by a
  // text width has to allow for that.
  EXPECT_EQ(doc.TextWidth("after"), 0);
  EXPECT_EQ(doc.PageContent(1), content);
  EXPECT_EQ(doc.FirstError().message(), "unknown font family: Garamond");
}

// Measuring without a font gives 0 and latches nothing. Only drawing text that is not empty makes
// the missing font an error.
TEST(Document, TextWithoutAFontIsAnError) {
  pdf::Document doc = ReportPage();
  EXPECT_EQ(doc.TextWidth("x"), 0);
  doc.Write(12, "");  // Nothing to draw, nothing wrong.
  EXPECT_FALSE(doc.HasError());
  doc.Write(12, "x");
  ASSERT_TRUE(doc.HasError());
  EXPECT_EQ(doc.FirstError().message(), "no font set before drawing text");
}

// Built without ReportPage, which would already add a page. SetFont is allowed this early: the
// error latched first is the one from Write.
TEST(Document, DrawingBeforeTheFirstPageIsAnError) {
  pdf::Document doc(pdf::Orientation::kPortrait);
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  doc.Write(12, "x");
  ASSERT_TRUE(doc.HasError());
  EXPECT_EQ(doc.FirstError().message(), "cannot draw before the first page is added");
}

// The footer runs inside AddPage, so a nested call that was let through would run the footer
// again, without end. The inner call latches an error, while the outer one still adds its page,
// making two.
TEST(Document, AddingAPageFromTheFooterIsRefused) {
  pdf::Document doc = ReportPage();
  doc.SetFooterHook([](pdf::Document& d) { d.AddPage(); });
  doc.AddPage();
  EXPECT_EQ(doc.PageCount(), 2);
  EXPECT_TRUE(doc.HasError());
}

// The font moves along with the page, so the second Write needs no new SetFont. AllText puts a bar
// between runs, here one for each Write.
TEST(Document, MovingKeepsTheDrawing) {
  pdf::Document doc = ReportPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  doc.Write(12, "kept");
  pdf::Document moved = std::move(doc);
  moved.Write(12, " on");
  EXPECT_EQ(ReadPage(moved, 1).AllText(), "kept| on");
}

}  // namespace
