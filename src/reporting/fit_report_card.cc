// The fit report's wallet card and the helpers the report's parts share. Every card line is centred
// on the same x; a line too wide to stay inside the dashed frame wraps within it, and the frame grows
// by the extra lines, so the card is measured whole before it is placed.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reporting/fit_report_layout.h"
#include "reporting/fit_report_parts.h"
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

constexpr double kDeviceStep = 2;
constexpr double kCardFrameLeft = 172;
constexpr double kCardTextLeft = 170;
constexpr double kCardWidth = 278;
constexpr double kCardTextWidth = 556;
constexpr double kCardFontSize = 10;
constexpr const char* kFitFactorGap = "     ";

// Card lines are centred within 556 points from the left margin, on this x once the writer's cell
// margin is added; the frame's right edge is nearer to it than its left edge.
constexpr double kCardCentre = kDefaultMargin + kCardTextWidth / 2 + pdf::Document::kCellMargin;
constexpr double kCardFrameRight = kCardFrameLeft + kCardWidth;
// The widest line that, centred, keeps this clear of the frame's dashes.
constexpr double kCardPadding = 5;
constexpr double kCardLineRoom = 2 * (kCardFrameRight - kCardPadding - kCardCentre);

// A piece of a card text: the report's own words, or a value from the data.
struct TextPart {
  std::string text;
  bool report_words = false;
};

// One card text, its parts and the lines it takes.
struct CardLine {
  std::string text;
  std::vector<TextPart> parts;
  std::vector<std::string> pieces;
  FontStyle style = FontStyle::kRegular;
  double step = kLineStep;  // Line feed after it, in font sizes.
};

// The whole card, measured: its lines in order and the fit factor line between them.
struct CardPlan {
  std::vector<CardLine> above;            // Company (if shown) to the protocol.
  bool fit_factor_fits = true;            // On one line, as the card has always shown it.
  CardLine fit_factor;                    // When it does not fit: its lines...
  CardLine verdict;                       // ...and the verdict's, under them.
  CardLine expiry;
  CardLine notes;                         // No pieces: no notes.
  double height = fit_layout::kCardHeight;
  double last_line_offset = 0;            // Of the last text line below the card's top.
};

CardLine MeasuredLine(const pdf::Document& doc, std::vector<TextPart> parts, double step) {
  CardLine line;
  for (const TextPart& part : parts) line.text += part.text;
  line.parts = std::move(parts);
  line.pieces = WrapText(doc, line.text, kCardLineRoom);
  line.step = step;
  return line;
}

TextPart Words(std::string text) { return {std::move(text), true}; }
TextPart Value(std::string text) { return {std::move(text), false}; }

// Where the fit factor text starts: centred by its own width and the overall leak rate's.
double FitFactorStart(const pdf::Document& doc, const Row& bottom) {
  const double fit_factor_width =
      doc.TextWidth("Overall Fit Factor: " + Field(bottom, 3) + kFitFactorGap);
  const double leak_rate_width = doc.TextWidth(Field(bottom, 4));
  return (kCardWidth - fit_factor_width - leak_rate_width) * 0.5 + kCardTextLeft;
}

// Where the verdict goes on the fit factor line: back into the gap by half the leak rate's width,
// but at least one blank's width after the fit factor's digits (a common leak rate such as "0.32%"
// is wider than the gap and would put it over them).
double VerdictStart(const pdf::Document& doc, const Row& bottom, double start) {
  const std::string fit_factor = "Overall Fit Factor: " + Field(bottom, 3);
  const double after_gap = start + doc.TextWidth(fit_factor + kFitFactorGap);
  const double verdict_min = start + doc.TextWidth(fit_factor + " ");
  return std::max(after_gap - doc.TextWidth(Field(bottom, 4)) * 0.5, verdict_min);
}

// True when the fit factor line, verdict included, stands inside the frame.
bool FitFactorLineFits(const pdf::Document& doc, const Row& bottom) {
  const double start = FitFactorStart(doc, bottom);
  const double end = VerdictStart(doc, bottom, start) + pdf::Document::kCellMargin + doc.TextWidth(Field(bottom, 5));
  return start + pdf::Document::kCellMargin >= kCardFrameLeft + kCardPadding &&
         end <= kCardFrameRight - kCardPadding;
}

CardPlan PlanCard(pdf::Document& doc, const FitReportData& report, const Names& names,
                  const Timestamp& test_date, const base::TimeZone& zone) {
  CardPlan plan;
  if (names.show_company) plan.above.push_back(MeasuredLine(doc, {Value(names.company)}, kLineStep));
  plan.above.push_back(MeasuredLine(doc, {Words(kDeviceLine)}, kDeviceStep));
  doc.SetFontStyle(FontStyle::kBold);
  plan.above.push_back(MeasuredLine(doc, {Value(names.person)}, kLineStep));
  plan.above.back().style = FontStyle::kBold;
  doc.SetFontStyle(FontStyle::kRegular);
  const Row& mask = report.mask;
  plan.above.push_back(MeasuredLine(
      doc, {Value(Field(mask, 2) + " " + Field(mask, 3) + " " + Field(mask, 4))}, kLineStep));
  plan.above.push_back(
      MeasuredLine(doc, {Words("Tested by: "), Value(names.operator_name)}, kLineStep));
  plan.above.push_back(
      MeasuredLine(doc, {Words("Using "), Value(Field(mask, 0)), Words(" protocol")}, kLineStep));
  plan.fit_factor_fits = FitFactorLineFits(doc, report.bottom);
  if (!plan.fit_factor_fits) {
    plan.fit_factor =
        MeasuredLine(doc, {Words("Overall Fit Factor: "), Value(Field(report.bottom, 3))}, kLineStep);
    plan.verdict = MeasuredLine(doc, {Value(Field(report.bottom, 5))}, kLineStep);
  }
  plan.expiry = MeasuredLine(
      doc, {Words("Good Through: " + test_date.AddOneYear(zone).ShortFormat(zone))}, kLineStep);
  const std::string notes = Field(report.bottom, 6);
  if (!notes.empty()) plan.notes = MeasuredLine(doc, {Words("Notes: "), Value(notes)}, kLineStep);

  // Walk the lines as DrawCard writes them, counting the extra ones.
  double y = fit_layout::kCardFirstLine;
  size_t extra = 0;
  for (const CardLine& line : plan.above) {
    extra += line.pieces.size() - 1;
    y += (line.pieces.size() - 1) * fit_layout::kCardLinePitch + kCardFontSize * line.step;
  }
  const size_t fit_factor_lines =
      plan.fit_factor_fits ? 1 : plan.fit_factor.pieces.size() + plan.verdict.pieces.size();
  extra += fit_factor_lines - 1;
  y += fit_factor_lines * fit_layout::kCardLinePitch;
  extra += plan.expiry.pieces.size() - 1;
  plan.last_line_offset = y + (plan.expiry.pieces.size() - 1) * fit_layout::kCardLinePitch;
  if (!plan.notes.pieces.empty()) {
    extra += plan.notes.pieces.size() - 1;
    plan.last_line_offset += kCardFontSize * kLineStep +
                           (plan.notes.pieces.size() - 1) * fit_layout::kCardLinePitch;
  }
  plan.height += extra * fit_layout::kCardLinePitch;
  return plan;
}

// The pieces of one card text, centred one under the other.
void WriteCentredPieces(pdf::Document& doc, const std::vector<std::string>& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) doc.LineBreak(fit_layout::kCardLinePitch);
    doc.WriteCentred(kCardTextWidth, kCardFontSize, pieces[i]);
  }
}

// What an element of `part` says: its language.
pdf::tagging::ElementInfo PartInfo(const pdf::Document& doc, const TextPart& part) {
  return part.report_words ? ReportWords(doc) : ValueText(doc, part.text);
}

// True when the line holds both the report's own words and a value.
bool MixesWordsAndValues(const CardLine& line) {
  bool words = false;
  bool values = false;
  for (const TextPart& part : line.parts) {
    if (part.text.empty()) continue;
    (part.report_words ? words : values) = true;
  }
  return words && values;
}

// Tagged: the pieces of a card text centred one under the other as WriteCentredPieces places them,
// each part of the text a span in its own language (holding its whole text when its lines cut it).
void WriteCentredParts(pdf::Document& doc, const CardLine& line) {
  // Where each piece lies in the text: the wrapping drops the blank a line breaks at.
  std::vector<std::pair<size_t, size_t>> pieces;
  size_t at = 0;
  for (const std::string& piece : line.pieces) {
    const size_t start = std::min(line.text.find(piece, at), line.text.size());
    pieces.emplace_back(start, std::min(start + piece.size(), line.text.size()));
    at = pieces.back().second;
  }
  auto lines_of = [&](size_t first, size_t end) {
    size_t count = 0;
    for (const auto& [start, stop] : pieces) count += start < end && first < stop;
    return count;
  };

  size_t part = 0;
  size_t part_start = 0;
  bool open = false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) doc.LineBreak(fit_layout::kCardLinePitch);
    const double centred =
        kDefaultMargin + (kCardTextWidth - doc.TextWidth(line.pieces[i])) / 2;
    if (doc.X() < centred) doc.MoveTo(centred, doc.Y());
    for (size_t pos = pieces[i].first; pos < pieces[i].second;) {
      while (part < line.parts.size() && part_start + line.parts[part].text.size() <= pos) {
        if (open) doc.EndElement();
        open = false;
        part_start += line.parts[part++].text.size();
      }
      if (part == line.parts.size()) break;
      const TextPart& current = line.parts[part];
      const size_t part_end = part_start + current.text.size();
      if (!open) {
        pdf::tagging::ElementInfo info = PartInfo(doc, current);
        if (lines_of(part_start, part_end) > 1) info.actual_text = current.text;
        doc.BeginElement("Span", std::move(info));
        open = true;
      }
      const size_t end = std::min(part_end, pieces[i].second);
      doc.Write(kCardFontSize, std::string_view(line.text).substr(pos, end - pos));
      pos = end;
    }
  }
  if (open) doc.EndElement();
}

// Tagged, each card text is a paragraph that holds its text whole, in its language; one that mixes
// the report's words with values holds a span for each part instead.
void DrawCardText(pdf::Document& doc, const CardLine& line) {
  if (doc.Tagged() && MixesWordsAndValues(line)) {
    const ElementScope paragraph(doc, "P");
    WriteCentredParts(doc, line);
    return;
  }
  pdf::tagging::ElementInfo info = WholeText(line.text);
  for (const TextPart& part : line.parts) {
    if (!part.text.empty()) info.language = PartInfo(doc, part).language;
  }
  const ElementScope paragraph(doc, "P", std::move(info), !line.text.empty());
  WriteCentredPieces(doc, line.pieces);
}

void DrawCardLine(pdf::Document& doc, const CardLine& line) {
  if (line.style != FontStyle::kRegular) doc.SetFontStyle(line.style);
  DrawCardText(doc, line);
  if (line.style != FontStyle::kRegular) doc.SetFontStyle(FontStyle::kRegular);
  MoveDown(doc, line.step);
}

// A part of the fit factor line written on; tagged, as a span in its language.
void WritePart(pdf::Document& doc, const TextPart& part, std::string_view drawn) {
  const ElementScope span(doc, "Span", PartInfo(doc, part), doc.Tagged() && !part.text.empty());
  doc.Write(kCardFontSize, drawn);
}

// The fit factor, then the verdict in its colour, as one line; or, when that would leave the frame,
// the fit factor's lines and the verdict's under them, each centred. Tagged, a paragraph of the
// label, the fit factor and the verdict.
void DrawFitFactorLine(pdf::Document& doc, const Row& bottom, const CardPlan& plan) {
  const bool tagged = doc.Tagged();
  const ElementScope paragraph(doc, "P", {}, tagged);
  const std::string fit_factor_text = "Overall Fit Factor: " + Field(bottom, 3) + kFitFactorGap;
  if (plan.fit_factor_fits) {
    const double start = FitFactorStart(doc, bottom);
    const double verdict_x = VerdictStart(doc, bottom, start);
    doc.MoveTo(start, doc.Y());
    if (tagged) {
      WritePart(doc, Words("Overall Fit Factor: "), "Overall Fit Factor: ");
      WritePart(doc, Value(Field(bottom, 3)), Field(bottom, 3) + kFitFactorGap);
    } else {
      doc.Write(kCardFontSize, fit_factor_text);
    }
    SetVerdictColour(doc, Field(bottom, 5));
    doc.MoveTo(verdict_x, doc.Y());
    WritePart(doc, Value(Field(bottom, 5)), Field(bottom, 5));
  } else {
    if (tagged) {
      WriteCentredParts(doc, plan.fit_factor);
    } else {
      WriteCentredPieces(doc, plan.fit_factor.pieces);
    }
    SetVerdictColour(doc, Field(bottom, 5));
    doc.LineBreak(fit_layout::kCardLinePitch);
    if (tagged) {
      WriteCentredParts(doc, plan.verdict);
    } else {
      WriteCentredPieces(doc, plan.verdict.pieces);
    }
  }
  doc.SetTextColor(0, 0, 0);
}

}  // namespace

Names NamesOf(const FitReportData& report) {
  Names names;
  names.person = Field(report.header, 1) + " " + Field(report.header, 0);
  names.company = Field(report.header, 3);
  names.show_company = names.company != kDefaultCompany;
  names.operator_name = Field(report.bottom, 1) + " " + Field(report.bottom, 0);
  return names;
}

bool IsPass(std::string_view verdict) {
  const size_t first = verdict.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  verdict = verdict.substr(first, verdict.find_last_not_of(" \t") - first + 1);
  if (verdict.size() != kPass.size()) return false;
  for (size_t i = 0; i < verdict.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(verdict[i])) != kPass[i]) return false;
  }
  return true;
}

void SetVerdictColour(pdf::Document& doc, const std::string& verdict) {
  if (IsPass(verdict)) {
    doc.SetTextColor(0, 192, 0);
  } else {
    doc.SetTextColor(192, 0, 0);
  }
}

void DrawCard(pdf::Document& doc, const FitReportData& report, const Names& names,
              const Timestamp& test_date, const base::TimeZone& zone) {
  // Measured in the card's font before anything is placed; selecting a font draws nothing.
  doc.SetFontSize(kCardFontSize);
  const CardPlan plan = PlanCard(doc, report, names, test_date, zone);
  if (fit_layout::CardNeedsNewPage(doc.Y(), doc.PageSize().height, doc.PageBreakY(), plan.height,
                                   plan.last_line_offset)) {
    doc.AddPage();
    doc.MoveTo(kCardTextLeft, kDefaultMargin);
  }
  const double card_top = doc.Y();
  doc.LineBreak(fit_layout::kCardFirstLine);
  doc.MoveTo(kCardTextLeft, doc.Y());

  {
    const ElementScope card(doc, "Sect");
    for (const CardLine& line : plan.above) DrawCardLine(doc, line);
    DrawFitFactorLine(doc, report.bottom, plan);
    doc.MoveTo(kCardTextLeft, doc.Y() + fit_layout::kCardLinePitch);
    DrawCardLine(doc, plan.expiry);
    DrawCardText(doc, plan.notes);
  }
  MoveDown(doc, kLineStep);

  const ArtifactScope frame(doc);
  doc.SetDashPattern({5, 5}, 0);
  doc.Rect(kCardFrameLeft, card_top, kCardWidth, plan.height, RectStyle::kOutline);
}

}  // namespace reporting::fit_parts
