/*
 * Checks the frame around a report, from document setup and letterhead to page-number footer and
 * line break, by drawing it and reading the page back. The drawing tests make a document, pass it
 * to DrawLetterhead with short settings, and compare the text runs, segments and images that
 * ReadPage finds with fixed positions in points. Page 1 is open as soon as the document is made,
 * so drawing can begin at once, and a footer is drawn when its page is closed, as the next AddPage
 * does. Drawing errors are kept in the document, so tests ask HasError afterwards or look at the
 * result of saving.
 */
#include "reporting/page_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list_report_fixture.h"
#include "support/page_reader.h"
#include "support/pdf_tools.h"
#include "support/picture_files.h"
#include "support/save_to_file.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

using list_report_testing::Baseline;
using list_report_testing::LogoPath;
using list_report_testing::ShortSettings;
using testing_support::PageDrawing;
using testing_support::ReadPage;
using testing_support::TextRun;

// Inset between a cell's left edge and its text: a settings line in a cell at the 40 point margin
// is expected at x = 40 + 2.835 = 42.835.
constexpr double kCellMargin = 2.835;
// Positions read back from the page carry the three decimals the writer prints.
constexpr double kEps = 1e-3;

// A report's document whose logo is read from disk, as run control reads it.
pdf::Document ReportDocument(pdf::Orientation orientation, bool footer) {
  return NewReportDocument(orientation, footer, testing_support::ReadPicturesFromDisk());
}

// The letterhead of a landscape list report. The rule ends at the right margin, 841.89 - 40 =
// 801.89, and the logo starts 132 points from the right edge, 841.89 - 132 = 709.89. Tests that
// need another page or logo overwrite single fields on their own copy before drawing.
Letterhead ListLetterhead() {
  Letterhead head;
  head.title = "Fit Test Log";
  head.date_text = "Generated 2026-12-16 14:07";
  head.rule_right = 801.89;
  head.logo_path = LogoPath();
  head.logo_x = 709.89;
  head.page_count_in_settings = true;
  return head;
}

// The x at which a line centred between the margins begins, for text of `size` in Times regular.
double CentredX(const std::string& text, double size, double page_width) {
  // Text width depends on font and size, so a scratch document measures it without touching the
  // font or position of the one under test. The cell margin comes on top of the centring, so the
  // text begins 2.835 points right of where plain centring would put it.
  pdf::Document scratch(pdf::Orientation::kPortrait);
  scratch.SetFont("Times", pdf::FontStyle::kRegular, size);
  const double room = page_width - 2 * kDefaultMargin;
  return kDefaultMargin + (room - scratch.TextWidth(text)) / 2 + kCellMargin;
}

// The one run that shows `text`. Finding none or several records a failure but does not end the
// test: with none, a blank run is returned, so the checks that follow never read from an empty
// list.
TextRun Only(const PageDrawing& page, const std::string& text) {
  std::vector<TextRun> runs = page.Find(text);
  EXPECT_EQ(runs.size(), 1u) << text << " in " << page.AllText();
  return runs.empty() ? TextRun{} : runs.front();
}

TEST(GeneratedDateText, FourDigitYearTwoDigitFieldsAndTheMinutesLast) {
  struct Case {
    int year, month, day, hour, minute;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {2026, 12, 16, 14, 7, "Generated 2026-12-16 14:07"},
      {2024, 1, 5, 9, 3, "Generated 2024-01-05 09:03"},
      {2025, 7, 31, 0, 0, "Generated 2025-07-31 00:00"},
      {2025, 7, 31, 23, 59, "Generated 2025-07-31 23:59"},
  };
  for (const Case& c : cases) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so December 2026 goes in as 126 and 11.
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    // Seconds other than zero show that they are cut off and not rounded: 23:59:42 stays 23:59 and
    // does not run into the next day.
    local.tm_sec = 42;
    // -1 lets mktime work out whether daylight saving time applies on the date. mktime reads the
    // fields in the process's time zone, so the text has to be made in that same zone for the hour
    // to come back unchanged.
    local.tm_isdst = -1;
    EXPECT_EQ(GeneratedDateText(std::mktime(&local), base::ProcessTimeZone()), c.expected);
  }
}

// The size is that of a landscape A4 page in points. The position starts at the top left margin,
// and the letterhead heights expected further down are counted from there.
TEST(NewReportDocument, OpensPageOneAtTheMarginsOfFortyPoints) {
  pdf::Document doc = ReportDocument(pdf::Orientation::kLandscape, true);
  EXPECT_EQ(doc.PageNumber(), 1);
  EXPECT_NEAR(doc.PageSize().width, 841.89, kEps);
  EXPECT_NEAR(doc.PageSize().height, 595.28, kEps);
  EXPECT_NEAR(doc.LeftMargin(), 40, kEps);
  EXPECT_NEAR(doc.X(), 40, kEps);
  EXPECT_NEAR(doc.Y(), 40, kEps);
  EXPECT_FALSE(doc.HasError());
}

TEST(ReportDocumentOptions, TheSettingsChooseTheModesAndTheReportItsTitle) {
  struct Case {
    const char* archive;
    const char* accessible;
    const char* language;
    bool archival, tagged;
    const char* declared_language;
  };
  // Archive and accessible are matched without regard to case, and each turns on its own mode.
  // Another value such as PDF/A-2b leaves the mode off. An empty or malformed language is declared
  // as en-US, while fr passes as written.
  const std::vector<Case> cases = {
      {"", "", "", false, false, "en-US"},
      {"PDF/A-1b", "", "", true, false, "en-US"},
      {"pdf/a-1B", "PDF/UA-1", "de-CH", true, true, "de-CH"},
      {"", "pdf/ua-1", "not a tag!", false, true, "en-US"},
      {"PDF/A-2b", "PDF/UA-2", "fr", false, false, "fr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.archive) + " " + c.accessible + " " + c.language);
    Settings settings = ShortSettings();
    settings.archive = c.archive;
    settings.accessible = c.accessible;
    settings.language = c.language;
    const pdf::DocumentOptions options = ReportDocumentOptions(settings, "Fit Test Log");
    EXPECT_EQ(options.title, "Fit Test Log");
    EXPECT_EQ(options.archival, c.archival);
    EXPECT_EQ(options.tagged, c.tagged);
    EXPECT_EQ(options.language, c.declared_language);
    EXPECT_TRUE(options.font_sources.empty());
  }
}

TEST(ReportDocumentOptions, AFontsLineNamesTheFacesTriedFirst) {
  Settings settings;
  settings.fonts = "/srv/fonts/company";
  EXPECT_EQ(ReportDocumentOptions(settings, "Fit Test Log").font_sources,
            std::vector<std::string>{"/srv/fonts/company"});
}

// The letterhead draws in the modes the document was made in, whatever the settings it is drawn
// from ask for: only where the document is made do the settings choose them.
TEST(DrawLetterhead, LeavesTheDocumentInTheModesItWasMadeIn) {
  Settings asks_for_both = ShortSettings();
  asks_for_both.archive = "PDF/A-1b";
  asks_for_both.accessible = "PDF/UA-1";
  for (bool made_with_modes : {false, true}) {
    SCOPED_TRACE(made_with_modes);
    const pdf::DocumentOptions options =
        made_with_modes ? ReportDocumentOptions(asks_for_both, "Fit Test Log") : pdf::DocumentOptions{};
    // Calls NewReportDocument directly, because ReportDocument has no parameter for the options.
    pdf::Document doc = NewReportDocument(pdf::Orientation::kLandscape, true,
                                          testing_support::ReadPicturesFromDisk(), options);
    DrawLetterhead(doc, asks_for_both, ListLetterhead());
    EXPECT_EQ(doc.Tagged(), made_with_modes);
    base::Result<std::string> bytes = doc.Finish();
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    // In the finished file /StructTreeRoot is the root of the tagged structure, and /OutputIntents
    // is the entry PDF/A uses to describe the intended colour output. Both must follow the modes
    // chosen at creation, although the settings given to DrawLetterhead ask for both modes in
    // either round.
    EXPECT_EQ(bytes.value().find("/StructTreeRoot") != std::string::npos, made_with_modes);
    EXPECT_EQ(bytes.value().find("/OutputIntents") != std::string::npos, made_with_modes);
  }
}

// The heights follow from line breaks of 1.1 times the font size: three settings lines of 12
// points take 13.2 each, the title of 16 takes 17.6 and the date of 11 takes 12.1, so the rule
// lies at 40 + 39.6 + 17.6 + 12.1 = 109.3.
TEST(DrawLetterhead, PlacesSettingsLinesTitleDateRuleAndLogo) {
  pdf::Document doc = ReportDocument(pdf::Orientation::kLandscape, true);
  const pdf::Point saved = DrawLetterhead(doc, ShortSettings(), ListLetterhead());
  ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();

  // The returned point is the left end of the rule, while the document's own position ends up at
  // the right one.
  EXPECT_NEAR(saved.x, 40, kEps);
  EXPECT_NEAR(saved.y, 109.3, kEps);
  // Left at the rule line's right end in Times regular 11.
  EXPECT_NEAR(doc.X(), 801.89, kEps);
  EXPECT_NEAR(doc.Y(), 109.3, kEps);
  EXPECT_NEAR(doc.FontSize(), 11, kEps);

  const PageDrawing page = ReadPage(doc, 1);
  struct Line {
    const char* text;
    const char* font;
    double baseline;
  };
  // The baselines are 13.2 apart, and the first line alone is bold.
  const std::vector<Line> lines = {
      {"Acme Ltd", "Times-Bold", 49.6},
      {"1 Main Street", "Times-Roman", 62.8},
      {"Springfield", "Times-Roman", 76},
  };
  for (const Line& line : lines) {
    const TextRun run = Only(page, line.text);
    EXPECT_EQ(run.font, line.font) << line.text;
    EXPECT_NEAR(run.size, 12, kEps) << line.text;
    EXPECT_NEAR(run.x, 42.835, kEps) << line.text;
    EXPECT_NEAR(run.baseline, line.baseline, kEps) << line.text;
  }

  const TextRun title = Only(page, "Fit Test Log");
  EXPECT_EQ(title.font, "Times-Roman");
  EXPECT_NEAR(title.size, 16, kEps);
  EXPECT_NEAR(title.baseline, 92.4, kEps);
  EXPECT_NEAR(title.x, CentredX("Fit Test Log", 16, 841.89), kEps);

  const TextRun date = Only(page, "Generated 2026-12-16 14:07");
  EXPECT_NEAR(date.size, 11, kEps);
  EXPECT_NEAR(date.baseline, 106, kEps);
  EXPECT_NEAR(date.x, CentredX("Generated 2026-12-16 14:07", 11, 841.89), kEps);

  ASSERT_EQ(page.segments.size(), 1u);
  const testing_support::Segment& rule = page.segments[0];
  EXPECT_NEAR(rule.x1, 40, kEps);
  EXPECT_NEAR(rule.y1, 109.3, kEps);
  EXPECT_NEAR(rule.x2, 801.89, kEps);
  EXPECT_NEAR(rule.y2, 109.3, kEps);
  EXPECT_NEAR(rule.line_width, 1, kEps);
  EXPECT_FALSE(rule.dashed);

  // At 100 wide, a picture of 4 x 2 pixels is 50 high. Its top at 35 lies above the 40 point
  // margin where the text starts.
  ASSERT_EQ(page.images.size(), 1u);
  EXPECT_NEAR(page.images[0].x, 709.89, kEps);
  EXPECT_NEAR(page.images[0].y, 35, kEps);
  EXPECT_NEAR(page.images[0].w, 100, kEps);
  EXPECT_NEAR(page.images[0].h, 50, kEps);
}

TEST(DrawLetterhead, RuleEndAndLogoFollowTheReport) {
  struct Case {
    pdf::Orientation orientation;
    double rule_right;
    double logo_x;
  };
  // The portrait rule ends at 550, short of the right margin at 595.28 - 40 = 555.28, so the end
  // has to be taken from the letterhead and cannot be worked out from the page.
  const std::vector<Case> cases = {
      {pdf::Orientation::kLandscape, 801.89, 709.89},
      {pdf::Orientation::kPortrait, 550, 463.28},
  };
  for (const Case& c : cases) {
    pdf::Document doc = ReportDocument(c.orientation, false);
    Letterhead head = ListLetterhead();
    head.rule_right = c.rule_right;
    head.logo_x = c.logo_x;
    DrawLetterhead(doc, ShortSettings(), head);
    const PageDrawing page = ReadPage(doc, 1);
    ASSERT_EQ(page.segments.size(), 1u);
    EXPECT_NEAR(page.segments[0].x2, c.rule_right, kEps);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_NEAR(page.images[0].x, c.logo_x, kEps);
    EXPECT_NEAR(page.images[0].y, 35, kEps);
    EXPECT_NEAR(doc.X(), c.rule_right, kEps);
  }
}

TEST(DrawLetterhead, ASquareOrUprightLogoIsScaledToStayAboveTheRule) {
  const std::string images = GR_SOURCE_DIR "/tests/pdfwriter/fixtures/images/";
  struct Case {
    std::string logo;
    double w, h;  // As placed.
  };
  // The room for a logo is 100 wide and 109.3 - 4 - 35 = 70.3 high. At full width the 3 x 2
  // picture is 66.7 high and fits, but 9 x 9 would be 100 high and 4 x 9 would be 225, so both are
  // brought down to 70.3, with widths of 70.3 and about 31.2.
  const std::vector<Case> cases = {
      {LogoPath(), 100, 50},                           // 4 x 2: as always.
      {images + "rgb8.png", 100, 200.0 / 3},           // 3 x 2 fits as well.
      {images + "interlaced.png", 70.3, 70.3},         // 9 x 9.
      {images + "interlaced.gif", 70.3 * 4 / 9, 70.3},  // 4 x 9.
  };
  for (const pdf::Orientation orientation :
       {pdf::Orientation::kLandscape, pdf::Orientation::kPortrait}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.logo);
      pdf::Document doc = ReportDocument(orientation, false);
      Letterhead head = ListLetterhead();
      head.logo_path = c.logo;
      // The logo keeps the same distance from the right edge in both orientations: 709.89 in
      // landscape and 463.28 in portrait.
      head.logo_x = doc.PageSize().width - 132;
      const pdf::Point rule = DrawLetterhead(doc, ShortSettings(), head);
      ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();
      const std::vector<testing_support::PlacedImage> logos = ReadPage(doc, 1).images;
      ASSERT_EQ(logos.size(), 1u);
      // Top and right edge stay; the bottom keeps 4 points above the rule line at 109.3.
      EXPECT_NEAR(logos[0].y, 35, kEps);
      // A logo made narrower moves right: at 31.2 wide it starts at logo_x + 68.8, so that its
      // right edge still lies at logo_x + 100.
      EXPECT_NEAR(logos[0].x + logos[0].w, head.logo_x + 100, kEps);
      EXPECT_NEAR(logos[0].w, c.w, kEps);
      EXPECT_NEAR(logos[0].h, c.h, kEps);
      EXPECT_LE(logos[0].y + logos[0].h, rule.y - 4 + kEps);
    }
  }
}

TEST(DrawLetterhead, AnEmptyLineKeepsTheLetterheadsHeight) {
  pdf::Document doc = ReportDocument(pdf::Orientation::kLandscape, true);
  Settings settings = ShortSettings();
  // The cleared line still takes its 13.2 points, so the second line and the rule stay where they
  // are when all three lines are filled.
  settings.line1.clear();
  const pdf::Point saved = DrawLetterhead(doc, settings, ListLetterhead());
  EXPECT_NEAR(saved.y, 109.3, kEps);
  EXPECT_NEAR(Only(ReadPage(doc, 1), "1 Main Street").baseline, 62.8, kEps);
}

// A letterhead without a logo path has no logo, and the document saves.
TEST(DrawLetterhead, NoLogoPathMeansNoLogo) {
  testing_support::TempDir dir;
  pdf::Document doc = ReportDocument(pdf::Orientation::kLandscape, true);
  Letterhead head = ListLetterhead();
  head.logo_path = "";
  const pdf::Point saved = DrawLetterhead(doc, ShortSettings(), head);
  EXPECT_NEAR(saved.y, 109.3, kEps);
  EXPECT_FALSE(doc.HasError()) << doc.FirstError().message();
  EXPECT_TRUE(ReadPage(doc, 1).images.empty());
  EXPECT_TRUE(testing_support::SaveToFile(doc, dir.File("out.pdf")).ok());
}

TEST(DrawLetterhead, AnUnplaceableLogoPutsTheDocumentInError) {
  testing_support::TempDir dir;
  // One path has no file behind it. The other names a file that exists but has no extension and
  // holds plain text instead of a picture.
  const std::vector<std::string> logos = {dir.File("missing.png"), dir.Write("nameless", "text")};
  for (const std::string& logo : logos) {
    pdf::Document doc = ReportDocument(pdf::Orientation::kLandscape, true);
    Letterhead head = ListLetterhead();
    head.logo_path = logo;
    DrawLetterhead(doc, ShortSettings(), head);
    EXPECT_TRUE(doc.HasError()) << logo;
    // The error recorded while drawing is what makes the save fail later, and a failed save must
    // leave no file at the path.
    const std::string out = dir.File("out.pdf");
    EXPECT_FALSE(testing_support::SaveToFile(doc, out).ok()) << logo;
    EXPECT_FALSE(std::filesystem::exists(out)) << logo;
  }
}

TEST(CreateFooter, ClosingAPageDrawsItsNumberCentredAtTheFoot) {
  pdf::Document doc = ReportDocument(pdf::Orientation::kLandscape, true);
  doc.SetFont("Times", pdf::FontStyle::kRegular, 11);
  // Closing page 1 is what draws its footer. The total is not known at that moment, so the run
  // still holds the alias {nb}, and it is centred by the width of that text and not of the final
  // number.
  doc.AddPage();

  const TextRun footer = Only(ReadPage(doc, 1), "Page 1/{nb}");
  EXPECT_EQ(footer.font, "Helvetica-Oblique");
  EXPECT_NEAR(footer.size, 8, kEps);
  EXPECT_NEAR(footer.baseline, 582.68, kEps);
  // The same baseline, worked out from a cell 10 high whose top is 20 points above the foot of the
  // page: 595.28 - 20 = 575.28.
  EXPECT_NEAR(footer.baseline, Baseline(575.28, 10, 8), kEps);
  // Measures in Arial italic, which the page names as Helvetica-Oblique. The footer is centred in
  // the 841.89 - 80 = 761.89 between the margins and, unlike in CentredX, no cell margin is added.
  pdf::Document scratch(pdf::Orientation::kLandscape);
  scratch.SetFont("Arial", pdf::FontStyle::kItalic, 8);
  EXPECT_NEAR(footer.x, 40 + (761.89 - scratch.TextWidth("Page 1/{nb}")) / 2, kEps);
  // The next page starts in the font in use before the footer ran.
  EXPECT_NEAR(doc.FontSize(), 11, kEps);
}

TEST(CreateFooter, WithoutTheFooterClosingAPageDrawsNothing) {
  pdf::Document doc = ReportDocument(pdf::Orientation::kPortrait, false);
  doc.AddPage();
  EXPECT_TRUE(ReadPage(doc, 1).texts.empty());
}

// The alias becomes the page count only where the program put it: the footers, and the settings
// lines of a list report. A "{nb}" in the fit report's settings lines or in a text drawn from the
// data stays as typed.
TEST(CreateFooter, TheAliasBecomesThePageCountOnlyWhereTheProgramPutIt) {
  struct Case {
    const char* name;
    bool list_report;
    std::vector<std::string> shown;
  };
  // Both reports have Branch {nb} as their second settings line. With page_count_in_settings it
  // comes out as Branch 3, and without it the braces stay. Doe{nb}J is drawn as data and keeps
  // them in both.
  const std::vector<Case> cases = {
      {"list report", true, {"Page 1/3", "Page 2/3", "Page 3/3", "Branch 3", "Doe{nb}J"}},
      {"fit report", false, {"Page 1/3", "Page 3/3", "Branch {nb}", "Doe{nb}J"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pdf::Document doc = ReportDocument(pdf::Orientation::kLandscape, c.list_report);
    // The list report gets its footer when the document is made. The fit report is made without
    // one and sets its own before anything is drawn.
    if (!c.list_report) SetPageNumberFooter(doc);
    doc.SetCompression(false);
    Settings settings = ShortSettings();
    settings.line2 = "Branch {nb}";
    Letterhead head = ListLetterhead();
    head.page_count_in_settings = c.list_report;
    DrawLetterhead(doc, settings, head);
    doc.Write(11, "Doe{nb}J");
    doc.AddPage();
    doc.AddPage();
    // Comes after the last AddPage and before saving, when the number of pages is settled. With
    // three pages the numbers are kept.
    if (!c.list_report) KeepPageNumbersIfSeveralPages(doc);
    testing_support::TempDir dir;
    const std::string path = dir.File("alias.pdf");
    ASSERT_TRUE(testing_support::SaveToFile(doc, path).ok()) << doc.FirstError().message();
    const std::string copied = testing_support::ExtractText(path);
    for (const std::string& text : c.shown) {
      EXPECT_NE(copied.find(text), std::string::npos) << text << " in " << copied;
    }
  }
}

TEST(MoveDown, BreaksTheLineByTheFontSizeTimesTheScale) {
  struct Case {
    double size, scale, drop;
  };
  const std::vector<Case> cases = {{12, 1.1, 13.2}, {16, 1.1, 17.6}, {10, 2, 20}, {12, 1.5, 18}};
  for (const Case& c : cases) {
    pdf::Document doc = ReportDocument(pdf::Orientation::kPortrait, false);
    doc.SetFont("Times", pdf::FontStyle::kRegular, c.size);
    // Starts away from the left margin so that the return to x = 40 shows. For 12 points at 1.1, y
    // goes from 200 to 213.2.
    doc.MoveTo(300, 200);
    MoveDown(doc, c.scale);
    EXPECT_NEAR(doc.X(), 40, kEps);
    EXPECT_NEAR(doc.Y(), 200 + c.drop, kEps);
  }
}

}  // namespace
}  // namespace reporting
