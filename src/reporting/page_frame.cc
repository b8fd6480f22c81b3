#include "reporting/page_frame.h"

#include <cstdio>
#include <string>
#include <utility>

#include "reporting/tag_scope.h"

namespace reporting {
namespace {

// Every letterhead line uses the settings size as its line height, and each step down is 1.1 lines
// of the size then current, so the letterhead keeps its height even when a line is empty.
constexpr double kLogoTop = 35;
constexpr double kLogoWidth = 100;
constexpr double kLogoRuleGap = 4;  // Least room between the logo's bottom and the rule line.
constexpr double kRuleWidth = 1;
// What a reader hears for the logo.
constexpr const char* kLogoDescription = "Company logo";

constexpr double kFooterFromBottom = -20;
constexpr double kFooterSize = 8;
constexpr double kFooterHeight = 10;

void DrawFooter(pdf::Document& doc) {
  const ArtifactScope page_number(doc, pdf::tagging::ArtifactKind::kPagination);
  doc.SetY(kFooterFromBottom);
  doc.SetFont("Arial", pdf::FontStyle::kItalic, kFooterSize);
  // The alias is replaced when the document is finished; the centring is measured with the marker.
  doc.SetPageCountText(true);
  doc.Cell(0, kFooterHeight, "Page " + std::to_string(doc.PageNumber()) + "/" + kPageCountAlias,
           pdf::Align::kCenter);
  doc.SetPageCountText(false);
}

// The logo, 100 wide with its top at y 35, or, when that would bring it within 4 points of the rule
// line at `rule_y` (a square or upright picture), scaled down with its proportions kept, its top
// and right edges staying where they are.
void PlaceLogo(pdf::Document& doc, const Letterhead& head, double rule_y) {
  double width = kLogoWidth;
  double height = 0;  // Follows the picture's proportions.
  base::Result<pdf::Size> pixels = doc.ImagePixelSize(head.logo_path);
  if (pixels.ok() && pixels.value().width > 0 && pixels.value().height > 0) {
    const double aspect = pixels.value().height / pixels.value().width;
    const double room = rule_y - kLogoRuleGap - kLogoTop;
    if (kLogoWidth * aspect > room && room > 0) {
      height = room;
      width = room / aspect;
    }
  }
  // A logo that cannot be read is still handed over: placing it latches the error.
  doc.Image(head.logo_path, head.logo_x + kLogoWidth - width, kLogoTop, width, height);
}

// A letterhead text: a line of the settings, written from the left margin, or the report's own
// words (the title, the date line), centred.
enum class LetterheadText { kSettingsLine, kReportWords };

// A letterhead text as a paragraph (none when it is empty) of one flowing write.
void WriteParagraph(pdf::Document& doc, std::string_view type, double h, const std::string& text,
                    LetterheadText kind) {
  const bool own_words = kind == LetterheadText::kReportWords;
  const ElementScope paragraph(
      doc, type,
      own_words ? ReportWords(doc, WholeText(text)) : ValueText(doc, text, WholeText(text)),
      !text.empty());
  if (own_words) {
    doc.WriteCentred(0, h, text);
  } else {
    doc.Write(h, text);
  }
}

}  // namespace

pdf::DocumentOptions ReportDocumentOptions(const Settings& settings, std::string title,
                                           std::shared_ptr<const pdf::Signer> signer) {
  pdf::DocumentOptions options;
  options.title = std::move(title);
  options.archival = WantsPdfA1b(settings);
  options.tagged = WantsPdfUa1(settings);
  options.language = ReportLanguage(settings);
  if (signer) {
    options.signer = std::move(signer);
    options.signature_reason = settings.signing.reason;
    options.signature_location = settings.signing.location;
  }
  if (!settings.fonts.empty()) options.font_sources = {settings.fonts};
  return options;
}

pdf::Document NewReportDocument(pdf::Orientation orientation, bool footer,
                                pdf::PictureReader read_picture,
                                const pdf::DocumentOptions& options) {
  pdf::Document doc(orientation, options);
  doc.SetPictureReader(std::move(read_picture));
  // The readers hand over UTF-8, whatever the sources were written in.
  doc.SetTextEncoding(base::TextEncoding::kUtf8);
  doc.SetMargins(kDefaultMargin, kDefaultMargin, kDefaultMargin);
  if (footer) CreateFooter(doc);
  doc.AddPage();
  return doc;
}

void CreateFooter(pdf::Document& doc) {
  doc.SetFooterHook(DrawFooter);
  doc.AliasPageCount(kPageCountAlias);
}

void SetPageNumberFooter(pdf::Document& doc) {
  doc.SetFooterHook(DrawFooter);
  // The report's own texts keep a "{nb}" as typed, also on pages drawn before the alias is set.
  doc.ReservePageCountAlias(kPageCountAlias);
}

void KeepPageNumbersIfSeveralPages(pdf::Document& doc) {
  if (doc.PageCount() > 1) {
    doc.AliasPageCount(kPageCountAlias);
  } else {
    doc.SetFooterHook(nullptr);
  }
}

void MoveDown(pdf::Document& doc, double scale) {
  const double font_height = doc.FontSize();
  doc.LineBreak(font_height * scale);
}

pdf::Point DrawLetterhead(pdf::Document& doc, const Settings& settings, const Letterhead& head) {
  // The document element holds the whole report; it ends with the document.
  doc.BeginElement("Document");
  doc.SetFont("Times", pdf::FontStyle::kBold, kHeadingSize);
  doc.SetPageCountText(head.page_count_in_settings);
  WriteParagraph(doc, "P", kHeadingSize, settings.line1, LetterheadText::kSettingsLine);
  MoveDown(doc, kLineStep);
  doc.SetFontStyle(pdf::FontStyle::kRegular);
  WriteParagraph(doc, "P", kHeadingSize, settings.line2, LetterheadText::kSettingsLine);
  MoveDown(doc, kLineStep);
  WriteParagraph(doc, "P", kHeadingSize, settings.line3, LetterheadText::kSettingsLine);
  MoveDown(doc, kLineStep);
  doc.SetPageCountText(false);
  // A reader meets the logo after the company's lines, though it is placed last.
  pdf::tagging::ElementId logo_element = 0;
  if (!head.logo_path.empty()) {
    pdf::tagging::ElementInfo logo = ReportWords(doc);
    logo.alt = kLogoDescription;
    logo_element = doc.AddElement("Figure", logo);
  }

  doc.SetFontSize(kTitleSize);
  WriteParagraph(doc, "H1", kTitleSize, head.title, LetterheadText::kReportWords);
  MoveDown(doc, kLineStep);
  doc.SetFontSize(kTextSize);
  WriteParagraph(doc, "P", kTextSize, head.date_text, LetterheadText::kReportWords);
  MoveDown(doc, kLineStep);

  const pdf::Point rule_start = doc.Position();
  {
    const ArtifactScope rule(doc);
    doc.MoveTo(rule_start.x, rule_start.y);
    doc.LineTo(head.rule_right, rule_start.y);
    // Set after the segment is added and before it is painted: the rule, and every later line of
    // the document, is drawn 1 point wide.
    doc.SetLineWidth(kRuleWidth);
    doc.Stroke();
  }

  if (!head.logo_path.empty()) {
    doc.EnterElement(logo_element);
    PlaceLogo(doc, head, rule_start.y);
    doc.EndElement();
  }
  return rule_start;
}

std::string GeneratedDateText(std::time_t now, const base::TimeZone& zone) {
  std::tm local{};
  zone.ToLocal(now, local);
  char text[64];
  std::snprintf(text, sizeof text, "Generated %04d-%02d-%02d %02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  return text;
}

}  // namespace reporting
