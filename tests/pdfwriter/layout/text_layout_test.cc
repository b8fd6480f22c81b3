// Where text lands: first glyph, baseline, wrapping, centring, shifted text and page breaks.
#include <string>

#include <gtest/gtest.h>

#include "pdfwriter/layout/document.h"
#include "support/page_reader.h"

namespace {

using testing_support::ReadPage;
using testing_support::TextRun;

// Draws text into a document and reads the pages back to check where each run landed, without
// finishing the document first. Two kinds of result are compared: positions parsed from the page
// content, which are rounded and so get the kNear tolerance, and the document's own X, Y and
// margins, which are checked exactly or to 1e-9. The position carries over from one write to the
// next, so the order of calls within a test is part of its setup. Many expected numbers come from
// two rules: left-aligned text starts 2.835 points right of x, and a baseline lies at y + height /
// 2 + 0.3 * font size.
constexpr double kNear = 0.002;  // Positions are written with three decimals.

// A page open at (40, 40) with 40-point margins and Times 12, as the reports set it up.
pdf::Document ReportPage(pdf::Orientation orientation = pdf::Orientation::kPortrait) {
  pdf::Document doc(orientation);
  // On A4 these margins leave 515.28 points for text in portrait (595.28 - 80) and 761.89 in
  // landscape (841.89 - 80).
  doc.SetMargins(40, 40, 40);
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  return doc;
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. With no
// match the caller gets a default run and its own checks go on; with several it gets the first,
// after the failure is recorded.
TextRun OnlyRun(const pdf::Document& doc, int page, const std::string& text) {
  auto runs = ReadPage(doc, page).Find(text);
  EXPECT_EQ(runs.size(), 1u) << "runs of \"" << text << "\" on page " << page;
  return runs.empty() ? TextRun{} : runs[0];
}

TEST(TextLayout, LeftTextStartsOneCellMarginRightOfXOnTheCellsBaseline) {
  pdf::Document doc = ReportPage();
  doc.Write(12, "Acme Ltd");
  TextRun run = OnlyRun(doc, 1, "Acme Ltd");
  EXPECT_NEAR(run.x, 42.835, kNear);
  EXPECT_NEAR(run.baseline, 49.6, kNear);  // 40 + 12/2 + 0.3 * 12
  EXPECT_EQ(run.font, "Times-Roman");
  EXPECT_EQ(run.size, 12);
  // x is left behind the text by exactly its width, so a further write continues it.
  EXPECT_NEAR(doc.X(), 40 + doc.TextWidth("Acme Ltd"), 1e-9);
  EXPECT_EQ(doc.Y(), 40);
  doc.Write(12, " again");
  // The cell margin shifts the drawn text but is not added to x, so it counts once here and not
  // once per write.
  EXPECT_NEAR(OnlyRun(doc, 1, " again").x, 42.835 + doc.TextWidth("Acme Ltd"), kNear);
}

TEST(TextLayout, CentredTextStartsAtTheCentringPositionPlusTheCellMargin) {
  pdf::Document doc = ReportPage(pdf::Orientation::kLandscape);
  doc.SetFontSize(16);
  doc.WriteCentred(0, 16, "Fit Test Log");
  const double width = doc.TextWidth("Fit Test Log");
  TextRun run = OnlyRun(doc, 1, "Fit Test Log");
  EXPECT_NEAR(run.x, 40 + (761.89 - width) / 2 + 2.835, kNear);
  EXPECT_NEAR(run.baseline, 40 + 8 + 4.8, kNear);
  EXPECT_NEAR(doc.X(), 40 + (761.89 - width) / 2 + width, 1e-9);
  EXPECT_EQ(doc.Y(), 40);
  EXPECT_EQ(doc.LeftMargin(), 40);  // Restored after each line.
}

// "left" ends near x = 98, while "more" would centre near 77.7. Starting there would print over
// the first word, so the later of the two positions is used.
TEST(TextLayout, CentredTextLeftOfTheCurrentXContinuesAtX) {
  pdf::Document doc = ReportPage();
  doc.WriteCentred(100, 12, "left");  // A given width counts from the left margin.
  const double after_first = doc.X();
  EXPECT_NEAR(OnlyRun(doc, 1, "left").x, 40 + (100 - doc.TextWidth("left")) / 2 + 2.835, kNear);
  doc.WriteCentred(100, 12, "more");
  EXPECT_NEAR(OnlyRun(doc, 1, "more").x, after_first + 2.835, kNear);
}

TEST(TextLayout, CentredTextIsCutIntoLinesWrittenOneAfterTheOther) {
  pdf::Document doc = ReportPage();
  const double w = doc.TextWidth("aaa bbb") + 2 * 2.835 + 1;  // "aaa bbb" fits, "ccc" does not.
  doc.WriteCentred(w, 12, "aaa bbb ccc\n\n");
  // The two trailing line feeds must yield no runs of their own, which is why only two are
  // expected.
  auto runs = ReadPage(doc, 1).texts;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "aaa bbb");
  const double centring = 40 + (w - doc.TextWidth("aaa bbb")) / 2;
  EXPECT_NEAR(runs[0].x, centring + 2.835, kNear);
  // No line break between the lines: "ccc" centres left of x, so it continues where x is.
  EXPECT_EQ(runs[1].text, "ccc");
  EXPECT_NEAR(runs[1].x, centring + doc.TextWidth("aaa bbb") + 2.835, kNear);
  EXPECT_EQ(runs[1].baseline, runs[0].baseline);
}

TEST(TextLayout, ACentredWordWiderThanTheWidthIsCut) {
  pdf::Document doc = ReportPage();
  // After both cell margins are taken off, exactly two letters fit. A line that just fills the
  // width must therefore count as fitting, and five letters come out as two, two and one.
  doc.WriteCentred(2 * 2.835 + doc.TextWidth("mm"), 12, "mmmmm");
  EXPECT_EQ(ReadPage(doc, 1).AllText(), "mm|mm|m");
}

// Centring moves the left margin for the time a line is written. A page break in that time runs
// the footer hook, which must still see 40 and not the centring position.
TEST(TextLayout, TheFooterSeesTheRealMarginWhenCentredTextBreaksThePage) {
  pdf::Document doc(pdf::Orientation::kLandscape);
  doc.SetMargins(40, 40, 40);
  std::vector<double> margins;
  doc.SetFooterHook([&margins](pdf::Document& d) { margins.push_back(d.LeftMargin()); });
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  // A 12-point line from here would end at 542, past the break line at 538.58, so the write has to
  // open page 2.
  doc.SetY(530);
  doc.WriteCentred(0, 12, "centred");
  ASSERT_EQ(doc.PageCount(), 2);
  // One entry only: page 1 was closed by the break, while page 2 is still open and its footer has
  // not run.
  EXPECT_EQ(margins, std::vector<double>{40});
  EXPECT_EQ(doc.LeftMargin(), 40);
  EXPECT_NEAR(OnlyRun(doc, 2, "centred").baseline, 49.6, kNear);
}

TEST(TextLayout, FlowingTextContinuesOnTheNextPage) {
  pdf::Document doc = ReportPage(pdf::Orientation::kLandscape);
  doc.SetY(510);
  doc.Write(12, "one\ntwo\nthree");  // "three" would reach 546 > 538.58.
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(ReadPage(doc, 1).AllText(), "one|two");
  EXPECT_NEAR(OnlyRun(doc, 2, "three").baseline, 49.6, kNear);
  EXPECT_NEAR(OnlyRun(doc, 2, "three").x, 42.835, kNear);
}

TEST(TextLayout, EmptyTextLeavesThePositionUnchanged) {
  pdf::Document doc = ReportPage();
  // Away from the margins on both axes, so a stray line break or a reset to the left margin would
  // show.
  doc.MoveTo(60, 100);
  doc.Write(12, "");
  doc.Write(12, "\r");  // Carriage returns are dropped before anything else.
  doc.WriteCentred(0, 12, "");
  EXPECT_EQ(doc.X(), 60);
  EXPECT_EQ(doc.Y(), 100);
  EXPECT_TRUE(ReadPage(doc, 1).texts.empty());
}

TEST(TextLayout, WrapsAtTheLastSpaceThatFits) {
  pdf::Document doc = ReportPage();
  const std::string word(30, 'm');  // 280 points: two do not fit in 515.28 - 5.67.
  doc.Write(12, word + " " + word);
  auto runs = ReadPage(doc, 1).Find(word);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].baseline, 49.6, kNear);
  EXPECT_NEAR(runs[1].x, 42.835, kNear);
  EXPECT_NEAR(runs[1].baseline, 61.6, kNear);
  EXPECT_NEAR(doc.X(), 40 + doc.TextWidth(word), 1e-9);
  // y stays at the top of the last line, 40 + 12, because no line feed ended it.
  EXPECT_EQ(doc.Y(), 52);
}

TEST(TextLayout, SplitsAWordOnlyWhenItAloneIsWiderThanALine) {
  pdf::Document doc = ReportPage();
  // 'm' is 9.336 points in Times 12: 54 fit in 509.61 points, the 55th overflows.
  doc.Write(12, std::string(60, 'm'));
  // 509.61 is the 515.28-point text width less 2.835 on each side. 54 letters take 504.14 points
  // and 55 would take 513.48.
  EXPECT_EQ(ReadPage(doc, 1).AllText(), std::string(54, 'm') + "|" + std::string(6, 'm'));
  EXPECT_NEAR(OnlyRun(doc, 1, std::string(6, 'm')).baseline, 61.6, kNear);
}

TEST(TextLayout, AWordThatDoesNotFitBehindEarlierTextStartsTheNextLine) {
  pdf::Document doc = ReportPage();
  doc.Write(12, "Earlier text, ");
  // 53 letters take 494.81 of the 509.61 points, so the word must move down whole; only a word too
  // wide for an empty line is split.
  const std::string word(53, 'm');  // Fits a whole line, not the rest of this one.
  doc.Write(12, word);
  TextRun run = OnlyRun(doc, 1, word);
  EXPECT_NEAR(run.x, 42.835, kNear);
  EXPECT_NEAR(run.baseline, 61.6, kNear);
  EXPECT_NEAR(doc.X(), 40 + doc.TextWidth(word), 1e-9);
}

TEST(TextLayout, LineFeedsEndLinesAndLaterLinesStartAtTheLeftMargin) {
  pdf::Document doc = ReportPage();
  doc.MoveTo(100, 40);
  doc.Write(10, "one\ntwo\n");
  EXPECT_NEAR(OnlyRun(doc, 1, "one").x, 102.835, kNear);
  EXPECT_NEAR(OnlyRun(doc, 1, "two").x, 42.835, kNear);
  EXPECT_NEAR(OnlyRun(doc, 1, "two").baseline, 50 + 5 + 3.6, kNear);
  // The last line feed ends "two" as well, so the position is at the margin one line further down:
  // 40 + 2 * 10.
  EXPECT_EQ(doc.X(), 40);
  EXPECT_EQ(doc.Y(), 60);
}

TEST(TextLayout, SubscriptSitsThreePointsBelowTwelvePointText) {
  pdf::Document doc = ReportPage();
  doc.MoveTo(40, 100);
  doc.Write(12, "CO");
  doc.WriteSubscript(10, "2", 10, -4);
  TextRun normal = OnlyRun(doc, 1, "CO");
  TextRun shifted = OnlyRun(doc, 1, "2");
  // The normal baseline is 100 + 6 + 3.6 = 109.6, and the subscript's must be 112.6. Its own cell
  // would give 100 + 5 + 3 = 108, so the shift is 4.6: the 4 points asked for plus 0.3 * (12 - 10)
  // for the smaller font.
  EXPECT_NEAR(shifted.baseline - normal.baseline, 3, kNear);
  EXPECT_EQ(shifted.size, 10);
  EXPECT_NEAR(shifted.x, 42.835 + doc.TextWidth("CO"), kNear);
  EXPECT_EQ(doc.FontSize(), 12);
  EXPECT_EQ(doc.Y(), 100);
}

TEST(TextLayout, ACellThatWouldCrossTheBreakLineOpensAPageAtTheSameX) {
  pdf::Document doc(pdf::Orientation::kLandscape);
  doc.SetMargins(40, 40, 40);
  std::vector<int> footers;
  doc.SetFooterHook([&footers](pdf::Document& d) { footers.push_back(d.PageNumber()); });
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 12);
  doc.MoveTo(200, 526);
  doc.Write(12, "fits");  // 526 + 12 = 538 is above the break line at 538.58.
  EXPECT_EQ(doc.PageCount(), 1);
  doc.MoveTo(200, 527);
  doc.Write(12, "breaks");
  ASSERT_EQ(doc.PageCount(), 2);
  // The hook ran for the page being left, and the page number it saw was still 1.
  EXPECT_EQ(footers, std::vector<int>{1});
  TextRun run = OnlyRun(doc, 2, "breaks");
  EXPECT_NEAR(run.x, 202.835, kNear);
  EXPECT_NEAR(run.baseline, 49.6, kNear);
}

TEST(TextLayout, TheFooterCellIsNeverBrokenOntoANewPage) {
  pdf::Document doc(pdf::Orientation::kLandscape);
  doc.SetMargins(40, 40, 40);
  double footer_width = 0;
  doc.SetFooterHook([&footer_width](pdf::Document& d) {
    d.SetY(-20);  // 575.28 + 10 lies below the break line: no page may be added here.
    d.SetFont("Arial", pdf::FontStyle::kItalic, 8);
    const std::string text = "Page " + std::to_string(d.PageNumber());
    // Measured inside the hook, while the font that draws the cell is selected.
    footer_width = d.TextWidth(text);
    d.Cell(0, 10, text, pdf::Align::kCenter);
  });
  doc.AddPage();
  doc.AddPage();
  EXPECT_EQ(doc.PageCount(), 2);
  // Adding the second page closed the first, which is what ran its footer.
  TextRun run = OnlyRun(doc, 1, "Page 1");
  EXPECT_EQ(run.font, "Helvetica-Oblique");
  EXPECT_EQ(run.size, 8);
  // 575.28 + 10 / 2 + 0.3 * 8.
  EXPECT_NEAR(run.baseline, 582.68, kNear);
  // No cell margin is added here: centring in a cell splits the free width evenly on both sides.
  EXPECT_NEAR(run.x, 40 + (761.89 - footer_width) / 2, kNear);
}

TEST(TextLayout, SetYCountsNegativeValuesFromTheBottomEdge) {
  pdf::Document doc = ReportPage(pdf::Orientation::kLandscape);
  doc.MoveTo(300, 300);
  doc.SetY(-20);
  // SetY also returns x to the left margin, so a caller that needs another x must set it
  // afterwards.
  EXPECT_EQ(doc.X(), 40);
  EXPECT_NEAR(doc.Y(), 575.28, 1e-9);
  doc.SetY(120);
  EXPECT_EQ(doc.Y(), 120);
}

TEST(TextLayout, LineBreakUsesTheLastCellHeightWhenNegative) {
  pdf::Document doc = ReportPage();
  doc.Write(14, "x");
  // A negative height stands for that of the last cell, here 14, giving y = 54.
  doc.LineBreak(-1);
  EXPECT_EQ(doc.X(), 40);
  EXPECT_EQ(doc.Y(), 54);
  doc.LineBreak(6);
  EXPECT_EQ(doc.Y(), 60);
}

TEST(TextLayout, EachByteIsOneWindows1252Character) {
  pdf::Document doc = ReportPage();
  doc.Write(12, "caf\xC3\xA9");  // UTF-8 e-acute: shown as A-tilde and the copyright sign.
  EXPECT_EQ(OnlyRun(doc, 1, "caf\xC3\xA9").text.size(), 5u);
  EXPECT_NEAR(doc.TextWidth("\xC3\xA9"), doc.TextWidth("\xC3") + doc.TextWidth("\xA9"), 1e-9);
  EXPECT_GT(doc.TextWidth("\xC3"), 0);
  // Bytes from 0x80 up appear in the content as three-digit octal escapes: 0xC3 is \303 and 0xA9
  // is \251.
  EXPECT_NE(doc.PageContent(1).find("(caf\\303\\251)"), std::string::npos);
}

TEST(TextLayout, EveryByteValueShowsAsItself) {
  pdf::Document doc = ReportPage();
  std::string all;
  for (int c = 0; c < 256; ++c) {
    // These two are left out because a carriage return is dropped and a line feed ends the line,
    // so neither can come back as text.
    if (c != '\r' && c != '\n') all.push_back(static_cast<char>(c));
  }
  doc.SetFontSize(1);  // Small enough that nothing wraps.
  doc.Write(12, all);
  doc.Write(12, "a\r(b) \\c");
  auto runs = ReadPage(doc, 1).texts;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, all);
  EXPECT_EQ(runs[1].text, "a(b) \\c");
  const std::string content = doc.PageContent(1);
  EXPECT_NE(content.find("(a\\(b\\) \\\\c)"), std::string::npos);
  EXPECT_NE(content.find("(\\000\\001\\002"), std::string::npos);
  // The next two checks pin where escaping starts and stops: 0x1F is escaped but the space after
  // it is not, and "~" is plain while 0x7F is escaped.
  EXPECT_NE(content.find("\\036\\037 !"), std::string::npos);
  EXPECT_NE(content.find("~\\177\\200"), std::string::npos);
  EXPECT_NE(content.find("\\376\\377)"), std::string::npos);
}

TEST(TextLayout, TextColourChangesTextOnly) {
  pdf::Document doc = ReportPage();
  doc.Rect(40, 100, 200, 20, pdf::RectStyle::kFill);
  doc.SetTextColor(255, 300, -5);  // Clamped to 255, 255, 0.
  doc.MoveTo(40, 100);
  doc.Write(20, "PASS");
  // PDF paints text and filled shapes with the same fill colour, so black has to be set again
  // before this rectangle.
  doc.Rect(40, 130, 200, 20, pdf::RectStyle::kFill);
  doc.Write(20, "again");
  auto page = ReadPage(doc, 1);
  EXPECT_EQ(OnlyRun(doc, 1, "PASS").color, (testing_support::Color{255, 255, 0}));
  EXPECT_EQ(OnlyRun(doc, 1, "again").color, (testing_support::Color{255, 255, 0}));
  ASSERT_EQ(page.rectangles.size(), 2u);
  EXPECT_TRUE(page.rectangles[1].filled);
  EXPECT_EQ(doc.PageContent(1).find(" RG"), std::string::npos);  // Stroke colour never changes.
  // The second rectangle is filled black again although yellow text came before it.
  const std::string content = doc.PageContent(1);
  const size_t second_rect = content.rfind(" re f");
  EXPECT_NE(content.rfind("0 g\n", second_rect), std::string::npos);
  // The last "0 g" before the second rectangle must come after "PASS"; one left over from the
  // first rectangle would not prove that black was restored.
  EXPECT_GT(content.rfind("0 g\n", second_rect), content.find("(PASS)"));
}

}  // namespace
