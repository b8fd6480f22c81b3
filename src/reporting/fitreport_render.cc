// The individual fit report: letterhead with the test date, subject and information table, the step
// table under its header bar, the overall row and verdict, both signatures, and the wallet card.
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "reporting/column_rows.h"
#include "reporting/fitreport.h"
#include "reporting/fitreport_layout.h"
#include "reporting/fitreport_parts.h"
#include "reporting/page_frame.h"
#include "reporting/stime.h"
#include "reporting/tag_scope.h"

namespace reporting {
namespace {

using fit_parts::field;
using fit_parts::Names;
using pdf::FontStyle;
using pdf::RectStyle;

constexpr const char* kTitle = "Test Fit Report";

constexpr double kRuleRight = 550;
constexpr double kLogoFromRight = 132;
constexpr double kStep = 1.1;  // The usual line feed, in font sizes.
constexpr double kSubjectBelowRule = 6;
constexpr double kInformationBelowSubject = 17.6;

// Tables. The information table's labels are the report's own and never wrap; its values and every
// step cell wrap within their column.
constexpr double kInfoCols[] = {80, 200, 340, 450};
constexpr bool kInfoWraps[] = {false, true, false, true};
constexpr double kStepCols[] = {100, 300, 400};
constexpr bool kStepWraps[] = {true, true, true};
constexpr bool kOverallWraps[] = {false, true, true};
constexpr double kRowPitch = 15;
// Tagged, the information table is a table of label and value pairs, two to a line; the steps
// table has one row per step.
constexpr CellTag kInfoTags[] = {{"TH", pdf::tagging::Scope::kRow, true},
                                 {"TD", pdf::tagging::Scope::kNone, false},
                                 {"TH", pdf::tagging::Scope::kRow, true},
                                 {"TD", pdf::tagging::Scope::kNone, false}};
constexpr CellTag kStepTags[] = {{"TD", pdf::tagging::Scope::kNone, true},
                                 {"TD", pdf::tagging::Scope::kNone, false},
                                 {"TD", pdf::tagging::Scope::kNone, false}};
constexpr double kBarLeft = 80;
constexpr double kBarWidth = 400;
constexpr double kBarHeight = 20;
// The step table is as wide as its header bar: the leak rate column ends with it.
constexpr double kStepTableRight = kBarLeft + kBarWidth;
constexpr double kBarAboveRow = 5;
constexpr double kFirstStepBelowBar = 25;
constexpr double kOverallBelowLastRow = 25;
constexpr double kVerdictBelowOverall = 30;
constexpr double kVerdictLeft = 32;

// Signatures.
constexpr double kSigLineLeft = 172;
constexpr double kSigLineRight = 435;
constexpr double kSigScale = 5;
constexpr double kSigOffsetX = 50;
constexpr double kSigOffsetY = -80;
constexpr double kSigAboveVerdict = 60;
constexpr double kNameBelowLine = 10;
constexpr double kNameToNextLine = 80;
constexpr double kAfterSignatures = 30;

// Text cell heights used for the page checks.
constexpr double kRowHeight = kTextSize;

bool fitsOnPage(const pdf::Document& doc, double y, double h) {
  return fit_layout::CellFits(y, h, doc.PageBreakY());
}

// The right edge of the information table's last column: the right margin.
double rightEdge(const pdf::Document& doc) { return doc.PageSize().width - kDefaultMargin; }

// The top of a block moved to a new page, leaving room above it for a bar's or frame's edge.
double newPageTop() { return kDefaultMargin + kBarAboveRow; }

// Writes rows of text at the columns' left edges from `colTop`, without frames. A value too wide
// for its column (where `wraps` allows) wraps within it, and the rows below move down by its extra
// lines; a row that would cross the break line (notes of many lines) moves whole to a new page.
// Leaves y at the last line of the last row.
void drawTable(pdf::Document& doc, std::span<const double> cols, std::span<const bool> wraps,
               double colTop, std::span<const Row> data, std::span<const CellTag> tags) {
  const double fontHeight = doc.FontSize();
  for (const Row& row : data) {
    const WrappedRow wrapped = WrapRow(doc, cols, rightEdge(doc), wraps, row);
    if (!fitsOnPage(doc, colTop, RowHeight(wrapped, kRowHeight, fontHeight))) {
      doc.AddPage();
      colTop = newPageTop();
    }
    DrawWrappedRow(doc, cols, colTop, fontHeight, wrapped, tags);
    colTop += RowHeight(wrapped, kRowPitch, fontHeight);
  }
}

void drawSubject(pdf::Document& doc, const FitReportData& data, const Names& names) {
  doc.LineBreak(kSubjectBelowRule);
  doc.SetFontSize(kTitleSize);
  const std::string subject = field(data.Header, 2) + " " + names.person;
  {
    const ElementScope paragraph(doc, "P", WholeText(subject));
    doc.WriteCentred(0, kTitleSize, subject);
  }
  MoveDown(doc, kStep);
  if (names.showCompany) {
    // An empty company writes nothing but keeps its line.
    doc.SetFontSize(kHeadingSize);
    {
      const ElementScope paragraph(doc, "P", WholeText(names.company), !names.company.empty());
      doc.WriteCentred(0, kHeadingSize, names.company);
    }
    MoveDown(doc, kStep);
  }
  doc.LineBreak(kInformationBelowSubject);
}

// The PPE items joined by commas, nothing after the last.
std::string joinPPE(const Row& items) {
  std::string joined;
  for (const std::string& item : items) joined += item + ",";
  if (!joined.empty()) joined.pop_back();
  return joined;
}

Table infoRows(const FitReportData& data) {
  const Row& header = data.Header;
  const Row& mask = data.Mask;
  const Row& bottom = data.Bottom;
  Table rows = {
      {"Respirator:", field(mask, 2), "Protocol:", field(mask, 0)},
      {"Size & Type:", field(mask, 3) + " " + field(mask, 4), "Challenge Pressure:",
       field(mask, 1)},
      {"Serial Number:", field(header, 4), "Last Daily Verification:", field(header, 6)},
      {"Minimum Fit Factor:", field(bottom, 2), "Last NIST Calibration:", field(header, 5)},
  };
  if (!field(bottom, 6).empty()) rows.push_back({"Notes: ", field(bottom, 6), "", ""});
  if (!data.PPE.empty()) rows.push_back({"PPE:", joinPPE(data.PPE), "", ""});
  return rows;
}

// The information table and the separator line under it.
void drawInformation(pdf::Document& doc, const FitReportData& data) {
  doc.SetFontSize(kTextSize);
  const Table rows = infoRows(data);
  {
    const ElementScope table(doc, "Table");
    drawTable(doc, kInfoCols, kInfoWraps, doc.Y(), rows, kInfoTags);
  }
  MoveDown(doc, 1.5);
  const double y = doc.Y();
  const ArtifactScope separator(doc);
  doc.MoveTo(kDefaultMargin, y);
  doc.LineTo(kRuleRight, y);
  doc.Stroke();
  doc.MoveTo(kDefaultMargin, y);
  MoveDown(doc, 1);
}

// The black bar with the white column titles; its text row is at `colTop`. Tagged, the `first`
// bar's titles are the table's header row and a repeated bar is page furniture.
void drawHeaderBar(pdf::Document& doc, double colTop, bool first) {
  {
    const ArtifactScope bar(doc);
    doc.Rect(kBarLeft, colTop - kBarAboveRow, kBarWidth, kBarHeight, RectStyle::kFill);
  }
  doc.SetTextColor(255, 255, 255);
  doc.SetFontStyle(FontStyle::kBold);
  const char* titles[] = {"Step", "Fit Factor", "Leak Rate"};
  pdf::tagging::ElementInfo columnHeader;
  columnHeader.scope = pdf::tagging::Scope::kColumn;
  const ElementScope headerRow(doc, "TR", {}, first);
  if (!first) doc.BeginArtifact();
  for (size_t i = 0; i < std::size(kStepCols); ++i) {
    const ElementScope title(doc, "TH", columnHeader, first);
    doc.MoveTo(kStepCols[i], colTop);
    doc.Write(kTextSize, titles[i]);
  }
  if (!first) doc.EndArtifact();
  doc.SetTextColor(0, 0, 0);
  doc.SetFontStyle(FontStyle::kRegular);
}

Table stepRows(const Table& steps) {
  Table rows;
  rows.reserve(steps.size());
  for (const Row& step : steps) {
    rows.push_back({field(step, 0) + " " + field(step, 1), field(step, 3), field(step, 2)});
  }
  return rows;
}

// The header bar and the step rows. Rows that would cross the break line continue at the top of
// a new page under a repeated bar, so that every page of steps keeps its column titles; a row
// whose step name wraps stays whole and counts all its lines. Tagged, it begins the steps table,
// which the overall row ends (drawOverall).
void drawSteps(pdf::Document& doc, const Table& steps) {
  doc.BeginElement("Table");
  const double fontHeight = doc.FontSize();
  std::vector<WrappedRow> rows;
  for (const Row& row : stepRows(steps)) {
    rows.push_back(WrapRow(doc, kStepCols, kStepTableRight, kStepWraps, row));
  }
  // From the top of a row's first line to the bottom of its last.
  auto textHeight = [&](const WrappedRow& row) { return RowHeight(row, kRowHeight, fontHeight); };

  double colTop = doc.Y();
  if (!rows.empty() && !fitsOnPage(doc, colTop + kFirstStepBelowBar, textHeight(rows[0]))) {
    doc.AddPage();
    colTop = newPageTop();
  }
  size_t next = 0;
  for (bool first = true;; first = false) {
    drawHeaderBar(doc, colTop, first);
    double top = colTop + kFirstStepBelowBar;
    // At least one row per page, so that the table always ends.
    for (size_t drawn = 0; next < rows.size(); ++drawn, ++next) {
      if (drawn > 0 && !fitsOnPage(doc, top, textHeight(rows[next]))) break;
      DrawWrappedRow(doc, kStepCols, top, fontHeight, rows[next], kStepTags);
      top += RowHeight(rows[next], kRowPitch, fontHeight);
    }
    if (next == rows.size()) return;
    doc.AddPage();
    colTop = newPageTop();
  }
}

// The framed overall row and the coloured verdict under it, kept together on one page.
void drawOverall(pdf::Document& doc, const Row& bottom) {
  // Measured in bold, as written; a fit factor or leak rate too wide for its column wraps within it
  // and the frame grows by its extra lines.
  doc.SetFontStyle(FontStyle::kBold);
  const Row texts = {"Overall", field(bottom, 3), field(bottom, 4)};
  const WrappedRow row = WrapRow(doc, kStepCols, kStepTableRight, kOverallWraps, texts);
  const double extra = RowHeight(row, 0, kTextSize);

  double colTop = doc.Y() + kOverallBelowLastRow;
  if (!fitsOnPage(doc, colTop + extra + kVerdictBelowOverall, kTitleSize)) {
    doc.AddPage();
    colTop = newPageTop();
  }
  {
    const ArtifactScope frame(doc);
    doc.Rect(kBarLeft, colTop - kBarAboveRow, kBarWidth, kBarHeight + extra, RectStyle::kOutline);
  }
  DrawWrappedRow(doc, kStepCols, colTop, kTextSize, row, kStepTags);
  doc.EndElement();  // The steps table, begun by drawSteps.
  doc.SetFontStyle(FontStyle::kRegular);

  const std::string verdict = field(bottom, 5);
  doc.MoveTo(kVerdictLeft, colTop + extra + kVerdictBelowOverall);
  fit_parts::setVerdictColour(doc, verdict);
  doc.SetFontSize(kTitleSize);
  {
    const ElementScope paragraph(doc, "P", WholeText(verdict), !verdict.empty());
    doc.WriteCentred(0, kTitleSize, verdict);
  }
  doc.SetTextColor(0, 0, 0);
  MoveDown(doc, kStep);
}

// A hand-drawn signature at a fifth of its size with its own origin at `origin`; a pen-up point
// ends a stroke and the next visible point starts a new one.
void drawSignatureStrokes(pdf::Document& doc, const SigPoints& points, pdf::Point origin) {
  bool needmoved = true;
  for (const SigPoint& point : points) {
    if (!point.Vis) {
      needmoved = true;
      continue;
    }
    const double x = point.X / kSigScale + origin.x;
    const double y = point.Y / kSigScale + origin.y;
    if (needmoved) {
      doc.MoveTo(x, y);
      needmoved = false;
    } else {
      doc.LineTo(x, y);
    }
  }
  doc.Stroke();
}

// One signature line with the signer's name under it; returns the line's left end.
pdf::Point drawSignatureLine(pdf::Document& doc, const std::string& name) {
  doc.MoveTo(kSigLineLeft, doc.Y());
  const pdf::Point start = doc.Position();
  doc.LineTo(kSigLineRight, start.y);
  doc.LineBreak(kNameBelowLine);
  {
    const ArtifactScope line(doc);
    doc.Stroke();
  }
  const ElementScope paragraph(doc, "P", WholeText(name), !name.empty());
  doc.WriteCentred(0, kTextSize, name);
  return start;
}

// Tagged, a drawn signature is a figure that a reader names by its signer; it is read before the
// name under its line, though drawn after both lines. None for a signature without points.
pdf::tagging::ElementId addSignatureFigure(pdf::Document& doc, const SigPoints& points,
                                           const std::string& signer) {
  if (points.empty()) return 0;
  pdf::tagging::ElementInfo info;
  info.alt = "Signature of " + signer;
  return doc.AddElement("Figure", std::move(info));
}

// Both signature lines, names and drawn signatures, kept together on one page. On a new page the
// first line sits low enough that the signature drawn above it starts at the top margin.
void drawSignatures(pdf::Document& doc, const Names& names, const SigPoints& subsig,
                    const SigPoints& opsig) {
  const double blockBottom =
      kSigAboveVerdict + kNameBelowLine + kNameToNextLine + kNameBelowLine;  // Top of 2nd name.
  double gap = kSigAboveVerdict;
  if (!fitsOnPage(doc, doc.Y() + blockBottom, kTextSize)) {
    doc.AddPage();
    gap = -kSigOffsetY;
  }
  doc.LineBreak(gap);
  doc.SetFontSize(kTextSize);
  const pdf::tagging::ElementId figure1 = addSignatureFigure(doc, subsig, names.person);
  pdf::Point sig1 = drawSignatureLine(doc, names.person);
  doc.LineBreak(kNameToNextLine);
  const pdf::tagging::ElementId figure2 = addSignatureFigure(doc, opsig, names.operatorName);
  pdf::Point sig2 = drawSignatureLine(doc, names.operatorName);
  doc.LineBreak(kAfterSignatures);
  const pdf::Point back = doc.Position();

  if (!subsig.empty()) {
    doc.EnterElement(figure1);
    drawSignatureStrokes(doc, subsig, {sig1.x + kSigOffsetX, sig1.y + kSigOffsetY});
    doc.EndElement();
  }
  if (!opsig.empty()) {
    doc.EnterElement(figure2);
    drawSignatureStrokes(doc, opsig, {sig2.x + kSigOffsetX, sig2.y + kSigOffsetY});
    doc.EndElement();
  }
  doc.MoveTo(back.x, back.y);
}

}  // namespace

pdf::Document GenerateFitReport(const FitReportData& frData, const SigPoints& subsig,
                                const SigPoints& opsig, Settings settings,
                                const ReportContext& context) {
  const STime now = ParseTestDate(frData.Header, context.zone).date;
  const Names names = fit_parts::namesOf(frData);

  pdf::Document doc = NewReportDocument(pdf::Orientation::kPortrait, false, context.read_picture);
  // A report that runs onto more pages numbers them like the list reports do.
  SetPageNumberFooter(doc);
  const double pWidth = doc.PageSize().width;
  Letterhead head;
  head.title = kTitle;
  head.date_text = now.LongFormat(context.zone);
  head.rule_right = kRuleRight;
  head.logo_path = settings.logo;
  head.logo_x = pWidth - kLogoFromRight;
  const pdf::Point start = DrawLetterhead(doc, settings, head);

  doc.MoveTo(start.x, start.y);
  drawSubject(doc, frData, names);
  drawInformation(doc, frData);
  drawSteps(doc, frData.Data);
  drawOverall(doc, frData.Bottom);
  drawSignatures(doc, names, subsig, opsig);
  fit_parts::drawCard(doc, frData, names, now, context.zone);
  KeepPageNumbersIfSeveralPages(doc);
  return doc;
}

}  // namespace reporting
