// The fit report's wallet card and the helpers the report's parts share. Every card line is centred
// on the same x; a line too wide to stay inside the dashed frame wraps within it, and the frame grows
// by the extra lines, so the card is measured whole before it is placed.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "reporting/fitreport_layout.h"
#include "reporting/fitreport_parts.h"
#include "reporting/page_frame.h"
#include "reporting/tag_scope.h"
#include "reporting/text_wrap.h"

namespace reporting::fit_parts {
namespace {

using pdf::FontStyle;
using pdf::RectStyle;

constexpr const char* kDefaultCompany = "default";
constexpr std::string_view kPass = "pass";  // Compared without regard to case.
constexpr const char* kDeviceLine = "Tarsel Pellumet 2 Respirator Fit Test";

constexpr double kStep = 1.1;  // The usual line feed, in font sizes.
constexpr double kDeviceStep = 2;
constexpr double kCardFrameLeft = 172;
constexpr double kCardTextLeft = 170;
constexpr double kCardWidth = 278;
constexpr double kCardTextWidth = 556;
constexpr double kCardFontSize = 10;
constexpr const char* kFitFactorGap = "     ";

// Card lines are centred within 556 points from the left margin, on this x once the writer's cell
// margin is added; the frame's right edge is nearer to it than its left edge.
constexpr double kCardCentre = kDefaultMargin + kCardTextWidth / 2 + kCellMargin;
constexpr double kCardFrameRight = kCardFrameLeft + kCardWidth;
// The widest line that, centred, keeps this clear of the frame's dashes.
constexpr double kCardPadding = 5;
constexpr double kCardLineRoom = 2 * (kCardFrameRight - kCardPadding - kCardCentre);

// One card text and the lines it takes.
struct CardLine {
  std::string text;
  std::vector<std::string> pieces;
  FontStyle style = FontStyle::kRegular;
  double step = kStep;  // Line feed after it, in font sizes.
};

// The whole card, measured: its lines in order and the fit factor line between them.
struct CardPlan {
  std::vector<CardLine> above;           // Company (if shown) to the protocol.
  bool fitFactorFits = true;             // On one line, as the card has always shown it.
  std::vector<std::string> fitFactor;    // When it does not fit: its lines...
  std::vector<std::string> verdict;      // ...and the verdict's, under them.
  CardLine expiry;
  CardLine notes;                        // No pieces: no notes.
  double height = fit_layout::kCardHeight;
  double lastLineOffset = 0;             // Of the last text line below the card's top.
};

CardLine measuredLine(const pdf::Document& doc, const std::string& text, double step) {
  CardLine line;
  line.text = text;
  line.pieces = WrapText(doc, text, kCardLineRoom);
  line.step = step;
  return line;
}

// Where the fit factor text starts: centred by its own width and the overall leak rate's.
double fitFactorStart(const pdf::Document& doc, const Row& bottom) {
  const double textWidth1 = doc.TextWidth("Overall Fit Factor: " + field(bottom, 3) + kFitFactorGap);
  const double textWidth2 = doc.TextWidth(field(bottom, 4));
  return (kCardWidth - textWidth1 - textWidth2) * 0.5 + kCardTextLeft;
}

// Where the verdict goes on the fit factor line: back into the gap by half the leak rate's width,
// but at least one blank's width after the fit factor's digits (a common leak rate such as "0.32%"
// is wider than the gap and would put it over them).
double verdictStart(const pdf::Document& doc, const Row& bottom, double start) {
  const std::string fitFactor = "Overall Fit Factor: " + field(bottom, 3);
  const double afterGap = start + doc.TextWidth(fitFactor + kFitFactorGap);
  const double verdictMin = start + doc.TextWidth(fitFactor + " ");
  return std::max(afterGap - doc.TextWidth(field(bottom, 4)) * 0.5, verdictMin);
}

// True when the fit factor line, verdict included, stands inside the frame.
bool fitFactorLineFits(const pdf::Document& doc, const Row& bottom) {
  const double start = fitFactorStart(doc, bottom);
  const double end = verdictStart(doc, bottom, start) + kCellMargin + doc.TextWidth(field(bottom, 5));
  return start + kCellMargin >= kCardFrameLeft + kCardPadding &&
         end <= kCardFrameRight - kCardPadding;
}

CardPlan planCard(pdf::Document& doc, const FitReportData& data, const Names& names,
                  const STime& now, const base::TimeZone& zone) {
  CardPlan plan;
  if (names.showCompany) plan.above.push_back(measuredLine(doc, names.company, kStep));
  plan.above.push_back(measuredLine(doc, kDeviceLine, kDeviceStep));
  doc.SetFontStyle(FontStyle::kBold);
  plan.above.push_back(measuredLine(doc, names.person, kStep));
  plan.above.back().style = FontStyle::kBold;
  doc.SetFontStyle(FontStyle::kRegular);
  const Row& mask = data.Mask;
  plan.above.push_back(
      measuredLine(doc, field(mask, 2) + " " + field(mask, 3) + " " + field(mask, 4), kStep));
  plan.above.push_back(measuredLine(doc, "Tested by: " + names.operatorName, kStep));
  plan.above.push_back(measuredLine(doc, "Using " + field(mask, 0) + " protocol", kStep));
  plan.fitFactorFits = fitFactorLineFits(doc, data.Bottom);
  if (!plan.fitFactorFits) {
    plan.fitFactor = WrapText(doc, "Overall Fit Factor: " + field(data.Bottom, 3), kCardLineRoom);
    plan.verdict = WrapText(doc, field(data.Bottom, 5), kCardLineRoom);
  }
  plan.expiry = measuredLine(doc, "Good Through: " + now.AddOneYear(zone).ShortFormat(zone), kStep);
  const std::string notes = field(data.Bottom, 6);
  if (!notes.empty()) plan.notes = measuredLine(doc, "Notes: " + notes, kStep);

  // Walk the lines as drawCard writes them, counting the extra ones.
  double y = fit_layout::kCardFirstLine;
  size_t extra = 0;
  for (const CardLine& line : plan.above) {
    extra += line.pieces.size() - 1;
    y += (line.pieces.size() - 1) * fit_layout::kCardLinePitch + kCardFontSize * line.step;
  }
  const size_t fitFactorLines = plan.fitFactorFits ? 1 : plan.fitFactor.size() + plan.verdict.size();
  extra += fitFactorLines - 1;
  y += fitFactorLines * fit_layout::kCardLinePitch;
  extra += plan.expiry.pieces.size() - 1;
  plan.lastLineOffset = y + (plan.expiry.pieces.size() - 1) * fit_layout::kCardLinePitch;
  if (!plan.notes.pieces.empty()) {
    extra += plan.notes.pieces.size() - 1;
    plan.lastLineOffset += kCardFontSize * kStep +
                           (plan.notes.pieces.size() - 1) * fit_layout::kCardLinePitch;
  }
  plan.height += extra * fit_layout::kCardLinePitch;
  return plan;
}

// The pieces of one card text, centred one under the other.
void writeCentredPieces(pdf::Document& doc, const std::vector<std::string>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) doc.LineBreak(fit_layout::kCardLinePitch);
    doc.WriteCentred(kCardTextWidth, kCardFontSize, pieces[i]);
  }
}

// Tagged, each card text is a paragraph that holds its text whole.
void cardLine(pdf::Document& doc, const CardLine& line) {
  if (line.style != FontStyle::kRegular) doc.SetFontStyle(line.style);
  {
    const ElementScope paragraph(doc, "P", WholeText(line.text), !line.text.empty());
    writeCentredPieces(doc, line.pieces);
  }
  if (line.style != FontStyle::kRegular) doc.SetFontStyle(FontStyle::kRegular);
  MoveDown(doc, line.step);
}

// The fit factor, then the verdict in its colour, as one line; or, when that would leave the frame,
// the fit factor's lines and the verdict's under them, each centred.
void drawFitFactorLine(pdf::Document& doc, const Row& bottom, const CardPlan& plan) {
  const ElementScope paragraph(
      doc, "P", WholeText("Overall Fit Factor: " + field(bottom, 3) + " " + field(bottom, 5)));
  if (plan.fitFactorFits) {
    const double start = fitFactorStart(doc, bottom);
    const double verdictX = verdictStart(doc, bottom, start);
    doc.MoveTo(start, doc.Y());
    doc.Write(kCardFontSize, "Overall Fit Factor: " + field(bottom, 3) + kFitFactorGap);
    setVerdictColour(doc, field(bottom, 5));
    doc.MoveTo(verdictX, doc.Y());
    doc.Write(kCardFontSize, field(bottom, 5));
  } else {
    writeCentredPieces(doc, plan.fitFactor);
    setVerdictColour(doc, field(bottom, 5));
    doc.LineBreak(fit_layout::kCardLinePitch);
    writeCentredPieces(doc, plan.verdict);
  }
  doc.SetTextColor(0, 0, 0);
}

}  // namespace

Names namesOf(const FitReportData& data) {
  Names names;
  names.person = field(data.Header, 1) + " " + field(data.Header, 0);
  names.company = field(data.Header, 3);
  names.showCompany = names.company != kDefaultCompany;
  names.operatorName = field(data.Bottom, 1) + " " + field(data.Bottom, 0);
  return names;
}

bool isPass(std::string_view verdict) {
  const size_t first = verdict.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  verdict = verdict.substr(first, verdict.find_last_not_of(" \t") - first + 1);
  if (verdict.size() != kPass.size()) return false;
  for (size_t i = 0; i < verdict.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(verdict[i])) != kPass[i]) return false;
  }
  return true;
}

void setVerdictColour(pdf::Document& doc, const std::string& verdict) {
  if (isPass(verdict)) {
    doc.SetTextColor(0, 192, 0);
  } else {
    doc.SetTextColor(192, 0, 0);
  }
}

void drawCard(pdf::Document& doc, const FitReportData& data, const Names& names,
              const STime& now, const base::TimeZone& zone) {
  // Measured in the card's font before anything is placed; selecting a font draws nothing.
  doc.SetFontSize(kCardFontSize);
  const CardPlan plan = planCard(doc, data, names, now, zone);
  if (fit_layout::CardNeedsNewPage(doc.Y(), doc.PageSize().height, doc.PageBreakY(), plan.height,
                                   plan.lastLineOffset)) {
    doc.AddPage();
    doc.MoveTo(kCardTextLeft, kDefaultMargin);
  }
  const double cardTop = doc.Y();
  doc.LineBreak(fit_layout::kCardFirstLine);
  doc.MoveTo(kCardTextLeft, doc.Y());

  {
    const ElementScope card(doc, "Sect");
    for (const CardLine& line : plan.above) cardLine(doc, line);
    drawFitFactorLine(doc, data.Bottom, plan);
    doc.MoveTo(kCardTextLeft, doc.Y() + fit_layout::kCardLinePitch);
    cardLine(doc, plan.expiry);
    {
      const ElementScope notes(doc, "P", WholeText(plan.notes.text), !plan.notes.text.empty());
      writeCentredPieces(doc, plan.notes.pieces);
    }
  }
  MoveDown(doc, kStep);

  const ArtifactScope frame(doc);
  doc.SetDashPattern({5, 5}, 0);
  doc.Rect(kCardFrameLeft, cardTop, kCardWidth, plan.height, RectStyle::kOutline);
}

}  // namespace reporting::fit_parts
