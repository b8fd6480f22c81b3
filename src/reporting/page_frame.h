// The frame every report opens with: the A4 document, the footer, and the letterhead (three settings
// lines, title, date line, rule line, logo).
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "base/time_zone.h"
#include "pdfwriter/layout/document.h"
#include "reporting/settings.h"

namespace reporting {

inline constexpr double kDefaultMargin = 40;
// Font sizes: titles and the verdict; the settings lines and headings; the date line and the fit
// report's text; the calibration summary's table.
inline constexpr double kTitleSize = 16;
inline constexpr double kHeadingSize = 12;
inline constexpr double kTextSize = 11;
inline constexpr double kSmallTextSize = 10;
// The usual line feed, in font sizes.
inline constexpr double kLineStep = 1.1;
// Where the logo stands: its left edge this far from the page's right edge.
inline constexpr double kLogoFromRight = 132;

// What differs between the reports' letterheads.
struct Letterhead {
  std::string title;
  std::string date_text;
  double rule_right = 0;      // x of the rule line's right end.
  std::string logo_path;      // Empty: no logo. Its content tells its type (PNG, JPEG or GIF).
  double logo_x = 0;
  // The settings lines may show the page count: a "{nb}" in them becomes the number of pages (the
  // list reports). Otherwise, as in every other text the report draws from its inputs, a "{nb}"
  // stays as typed.
  bool page_count_in_settings = false;
};

// The modes of a report's document titled `title`, chosen from the settings: archival when they ask
// for PDF/A-1b, tagged in the report's language when they ask for PDF/UA-1, else ordinary; signed
// by `signer`, when given, with the settings' reason and location.
pdf::DocumentOptions ReportDocumentOptions(const Settings& settings, std::string title,
                                           std::shared_ptr<const pdf::Signer> signer = nullptr);

// A new A4 document in points, made in the modes of `options`, with margins of 40, whose pictures
// are read by `read_picture`; with `footer` the "Page n/{nb}" footer is installed. Page 1 is opened.
pdf::Document NewReportDocument(pdf::Orientation orientation, bool footer,
                                pdf::PictureReader read_picture = {},
                                const pdf::DocumentOptions& options = {});

// Installs the footer hook ("Page %d/{nb}", Helvetica-Oblique 8, centred 20 above the bottom edge)
// and the page-count alias "{nb}".
void CreateFooter(pdf::Document& doc);

// The page-count alias of the footer.
inline constexpr const char* kPageCountAlias = "{nb}";

// Installs only the footer hook of CreateFooter, for a report that decides at its end whether it
// numbers its pages (see KeepPageNumbersIfSeveralPages); its texts keep a "{nb}" as typed.
void SetPageNumberFooter(pdf::Document& doc);

// Ends what SetPageNumberFooter began: a document of several pages keeps "Page i/N" on each (the
// pages closed so far already carry theirs), a one-page document drops the footer and shows none.
void KeepPageNumbersIfSeveralPages(pdf::Document& doc);

// A line break of the current font size times `scale`.
void MoveDown(pdf::Document& doc, double scale);

// Draws the letterhead on the open page and returns where the rule line starts (the left margin,
// the rule line's y). Leaves the font at Times regular 11 and the position at the rule line's right
// end. Without a logo path the letterhead has no logo; a logo that cannot be placed puts the
// document in error. It draws in the modes the document was made in (ReportDocumentOptions); a
// tagged document's content goes into a document element from here to its end.
pdf::Point DrawLetterhead(pdf::Document& doc, const Settings& settings, const Letterhead& head);

// "Generated 2026-12-16 14:07" for the moment `now` in the local time of `zone`.
std::string GeneratedDateText(std::time_t now, const base::TimeZone& zone);

}  // namespace reporting
