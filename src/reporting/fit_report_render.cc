// The individual fit report: letterhead with the test date, subject and information table, the step
// table under its header bar, the overall row and verdict, both signatures, and the wallet card.
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "reporting/column_rows.h"
#include "reporting/fit_report.h"
#include "reporting/fit_report_layout.h"
#include "reporting/fit_report_parts.h"
#include "reporting/page_frame.h"
#include "reporting/test_date.h"
#include "reporting/tag_scope.h"

namespace reporting {
namespace {

using fit_parts::Field;
using fit_parts::Names;
using pdf::FontStyle;
using pdf::RectStyle;

constexpr const char* kTitle = "Test Fit Report";

constexpr double kRuleRight = 550;
constexpr double kSubjectBelowRule = 6;
constexpr double kInformationBelowSubject = 17.6;

// Tables. The information table's labels are the report's own and never wrap; its values and every
// step cell wrap within their column.
constexpr double kInformationColumns[] = {80, 200, 340, 450};
constexpr bool kInformationWraps[] = {false, true, false, true};
constexpr double kStepColumns[] = {100, 300, 400};
constexpr bool kStepWraps[] = {true, true, true};
constexpr bool kOverallWraps[] = {false, true, true};
constexpr double kRowPitch = 15;
// Tagged, the information table is a table of label and value pairs, two to a line; the steps
// table has one row per step. The labels are the report's own words; the overall row begins with
// one.
constexpr CellTag kInformationTags[] = {{"TH", pdf::tagging::Scope::kRow, true, true},
                                        {"TD", pdf::tagging::Scope::kNone, false, false},
                                        {"TH", pdf::tagging::Scope::kRow, true, true},
                                        {"TD", pdf::tagging::Scope::kNone, false, false}};
constexpr CellTag kStepTags[] = {{"TD", pdf::tagging::Scope::kNone, true, false},
                                 {"TD", pdf::tagging::Scope::kNone, false, false},
                                 {"TD", pdf::tagging::Scope::kNone, false, false}};
constexpr CellTag kOverallTags[] = {{"TD", pdf::tagging::Scope::kNone, true, true},
                                    {"TD", pdf::tagging::Scope::kNone, false, false},
                                    {"TD", pdf::tagging::Scope::kNone, false, false}};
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
constexpr double kSignatureLineLeft = 172;
constexpr double kSignatureLineRight = 435;
constexpr double kSignatureScale = 5;
constexpr double kSignatureOffsetX = 50;
constexpr double kSignatureOffsetY = -80;
constexpr double kSignatureAboveVerdict = 60;
constexpr double kNameBelowLine = 10;
constexpr double kNameToNextLine = 80;
constexpr double kAfterSignatures = 30;
// Tagged, a signature that draws nothing says so in the room it would take above its line.
constexpr const char* kNoSignature = "No signature captured";
constexpr double kNoSignatureAboveLine = -25;

// Text cell heights used for the page checks.
constexpr double kRowHeight = kTextSize;

bool FitsOnPage(const pdf::Document& doc, double y, double h) {
  return fit_layout::CellFits(y, h, doc.PageBreakY());
}

// The right edge of the information table's last column: the right margin.
double RightEdge(const pdf::Document& doc) { return doc.PageSize().width - kDefaultMargin; }

// The top of a block moved to a new page, leaving room above it for a bar's or frame's edge.
double NewPageTop() { return kDefaultMargin + kBarAboveRow; }

// Writes rows of text at the columns' left edges from `row_top`, without frames. A value too wide
// for its column (where `wraps` allows) wraps within it, and the rows below move down by its extra
// lines; a row that would cross the break line (notes of many lines) moves whole to a new page.
// Leaves y at the last line of the last row.
void DrawTable(pdf::Document& doc, std::span<const double> columns, std::span<const bool> wraps,
               double row_top, std::span<const Row> rows, std::span<const CellTag> tags) {
  const double font_height = doc.FontSize();
  for (const Row& row : rows) {
    const WrappedRow wrapped = WrapRow(doc, columns, RightEdge(doc), wraps, row);
    if (!FitsOnPage(doc, row_top, RowHeight(wrapped, kRowHeight, font_height))) {
      doc.AddPage();
      row_top = NewPageTop();
    }
    DrawWrappedRow(doc, columns, row_top, font_height, wrapped, tags);
    row_top += RowHeight(wrapped, kRowPitch, font_height);
  }
}

void DrawSubject(pdf::Document& doc, const FitReportData& report, const Names& names) {
  doc.LineBreak(kSubjectBelowRule);
  doc.SetFontSize(kTitleSize);
  const std::string subject = Field(report.header, 2) + " " + names.person;
  {
    const ElementScope paragraph(doc, "P", ValueText(doc, subject, WholeText(subject)));
    doc.WriteCentred(0, kTitleSize, subject);
  }
  MoveDown(doc, kLineStep);
  if (names.show_company) {
    // An empty company writes nothing but keeps its line.
    doc.SetFontSize(kHeadingSize);
    {
      const ElementScope paragraph(doc, "P", ValueText(doc, names.company, WholeText(names.company)),
                                   !names.company.empty());
      doc.WriteCentred(0, kHeadingSize, names.company);
    }
    MoveDown(doc, kLineStep);
  }
  doc.LineBreak(kInformationBelowSubject);
}

// The PPE items joined by commas, nothing after the last.
std::string JoinPpe(const Row& items) {
  std::string joined;
  for (const std::string& item : items) joined += item + ",";
  if (!joined.empty()) joined.pop_back();
  return joined;
}

Table InformationRows(const FitReportData& report) {
  const Row& header = report.header;
  const Row& mask = report.mask;
  const Row& bottom = report.bottom;
  Table rows = {
      {"Respirator:", Field(mask, 2), "Protocol:", Field(mask, 0)},
      {"Size & Type:", Field(mask, 3) + " " + Field(mask, 4), "Challenge Pressure:",
       Field(mask, 1)},
      {"Serial Number:", Field(header, 4), "Last Daily Verification:", Field(header, 6)},
      {"Minimum Fit Factor:", Field(bottom, 2), "Last NIST Calibration:", Field(header, 5)},
  };
  if (!Field(bottom, 6).empty()) rows.push_back({"Notes: ", Field(bottom, 6), "", ""});
  if (!report.ppe.empty()) rows.push_back({"PPE:", JoinPpe(report.ppe), "", ""});
  return rows;
}

// The information table and the separator line under it.
void DrawInformation(pdf::Document& doc, const FitReportData& report) {
  doc.SetFontSize(kTextSize);
  const Table rows = InformationRows(report);
  {
    const ElementScope table(doc, "Table");
    DrawTable(doc, kInformationColumns, kInformationWraps, doc.Y(), rows, kInformationTags);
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

// The black bar with the white column titles; its text row is at `row_top`. Tagged, the `first`
// bar's titles are the table's header row and a repeated bar is page furniture.
void DrawHeaderBar(pdf::Document& doc, double row_top, bool first) {
  {
    const ArtifactScope bar(doc);
    doc.Rect(kBarLeft, row_top - kBarAboveRow, kBarWidth, kBarHeight, RectStyle::kFill);
  }
  doc.SetTextColor(255, 255, 255);
  doc.SetFontStyle(FontStyle::kBold);
  const char* titles[] = {"Step", "Fit Factor", "Leak Rate"};
  pdf::tagging::ElementInfo column_header = ReportWords(doc);
  column_header.scope = pdf::tagging::Scope::kColumn;
  const ElementScope header_row(doc, "TR", {}, first);
  if (!first) doc.BeginArtifact();
  for (size_t i = 0; i < std::size(kStepColumns); ++i) {
    const ElementScope title(doc, "TH", column_header, first);
    doc.MoveTo(kStepColumns[i], row_top);
    doc.Write(kTextSize, titles[i]);
  }
  if (!first) doc.EndArtifact();
  doc.SetTextColor(0, 0, 0);
  doc.SetFontStyle(FontStyle::kRegular);
}

Table StepRows(const Table& steps) {
  Table rows;
  rows.reserve(steps.size());
  for (const Row& step : steps) {
    rows.push_back({Field(step, 0) + " " + Field(step, 1), Field(step, 3), Field(step, 2)});
  }
  return rows;
}

// The header bar and the step rows. Rows that would cross the break line continue at the top of
// a new page under a repeated bar, so that every page of steps keeps its column titles; a row
// whose step name wraps stays whole and counts all its lines. Tagged, it begins the steps table,
// which the overall row ends (DrawOverall).
void DrawSteps(pdf::Document& doc, const Table& steps) {
  doc.BeginElement("Table");
  const double font_height = doc.FontSize();
  std::vector<WrappedRow> rows;
  for (const Row& row : StepRows(steps)) {
    rows.push_back(WrapRow(doc, kStepColumns, kStepTableRight, kStepWraps, row));
  }
  // From the top of a row's first line to the bottom of its last.
  auto text_height = [&](const WrappedRow& row) { return RowHeight(row, kRowHeight, font_height); };

  double row_top = doc.Y();
  if (!rows.empty() && !FitsOnPage(doc, row_top + kFirstStepBelowBar, text_height(rows[0]))) {
    doc.AddPage();
    row_top = NewPageTop();
  }
  size_t next = 0;
  for (bool first = true;; first = false) {
    DrawHeaderBar(doc, row_top, first);
    double top = row_top + kFirstStepBelowBar;
    // At least one row per page, so that the table always ends.
    for (size_t drawn = 0; next < rows.size(); ++drawn, ++next) {
      if (drawn > 0 && !FitsOnPage(doc, top, text_height(rows[next]))) break;
      DrawWrappedRow(doc, kStepColumns, top, font_height, rows[next], kStepTags);
      top += RowHeight(rows[next], kRowPitch, font_height);
    }
    if (next == rows.size()) return;
    doc.AddPage();
    row_top = NewPageTop();
  }
}

// The framed overall row and the coloured verdict under it, kept together on one page.
void DrawOverall(pdf::Document& doc, const Row& bottom) {
  // Measured in bold, as written; a fit factor or leak rate too wide for its column wraps within it
  // and the frame grows by its extra lines.
  doc.SetFontStyle(FontStyle::kBold);
  const Row texts = {"Overall", Field(bottom, 3), Field(bottom, 4)};
  const WrappedRow row = WrapRow(doc, kStepColumns, kStepTableRight, kOverallWraps, texts);
  const double extra = RowHeight(row, 0, kTextSize);

  double row_top = doc.Y() + kOverallBelowLastRow;
  if (!FitsOnPage(doc, row_top + extra + kVerdictBelowOverall, kTitleSize)) {
    doc.AddPage();
    row_top = NewPageTop();
  }
  {
    const ArtifactScope frame(doc);
    doc.Rect(kBarLeft, row_top - kBarAboveRow, kBarWidth, kBarHeight + extra, RectStyle::kOutline);
  }
  DrawWrappedRow(doc, kStepColumns, row_top, kTextSize, row, kOverallTags);
  doc.EndElement();  // The steps table, begun by DrawSteps.
  doc.SetFontStyle(FontStyle::kRegular);

  const std::string verdict = Field(bottom, 5);
  doc.MoveTo(kVerdictLeft, row_top + extra + kVerdictBelowOverall);
  fit_parts::SetVerdictColour(doc, verdict);
  doc.SetFontSize(kTitleSize);
  {
    const ElementScope paragraph(doc, "P", ValueText(doc, verdict, WholeText(verdict)),
                                 !verdict.empty());
    doc.WriteCentred(0, kTitleSize, verdict);
  }
  doc.SetTextColor(0, 0, 0);
  MoveDown(doc, kLineStep);
}

// A hand-drawn signature at a fifth of its size with its own origin at `origin`; a pen-up point
// ends a stroke and the next visible point starts a new one.
void DrawSignatureStrokes(pdf::Document& doc, const SignaturePoints& points, pdf::Point origin) {
  bool new_stroke = true;
  for (const SignaturePoint& point : points) {
    if (!point.visible) {
      new_stroke = true;
      continue;
    }
    const double x = point.x / kSignatureScale + origin.x;
    const double y = point.y / kSignatureScale + origin.y;
    if (new_stroke) {
      doc.MoveTo(x, y);
      new_stroke = false;
    } else {
      doc.LineTo(x, y);
    }
  }
  doc.Stroke();
}

// One signature line with the signer's name under it; returns the line's left end.
pdf::Point DrawSignatureLine(pdf::Document& doc, const std::string& name) {
  doc.MoveTo(kSignatureLineLeft, doc.Y());
  const pdf::Point start = doc.Position();
  doc.LineTo(kSignatureLineRight, start.y);
  doc.LineBreak(kNameBelowLine);
  {
    const ArtifactScope line(doc);
    doc.Stroke();
  }
  const ElementScope paragraph(doc, "P", ValueText(doc, name, WholeText(name)), !name.empty());
  doc.WriteCentred(0, kTextSize, name);
  return start;
}

// True when the strokes draw something: a visible point follows another. An empty list, one of
// pen lifts only, or visible points each alone between lifts draws nothing.
bool DrawsAStroke(const SignaturePoints& points) {
  for (size_t i = 1; i < points.size(); ++i) {
    if (points[i].visible && points[i - 1].visible) return true;
  }
  return false;
}

// Tagged, a signature is read before the name under its line, though drawn after both lines: a
// drawn one as a figure that a reader names by its signer, one that draws nothing as a paragraph
// saying so (an empty figure would name a picture that is not there).
pdf::tagging::ElementId AddSignatureElement(pdf::Document& doc, const SignaturePoints& points,
                                            const std::string& signer) {
  if (!doc.Tagged()) return 0;
  pdf::tagging::ElementInfo info = ReportWords(doc);
  if (!DrawsAStroke(points)) return doc.AddElement("P", std::move(info));
  info.alt = "Signature of " + signer;
  return doc.AddElement("Figure", std::move(info));
}

// The signature above its line from `line` on; tagged, into its element, and for one that draws
// nothing the words that say so, centred where it would stand. The strokes of such a signature
// (pen positions that draw nothing) are page furniture.
void DrawSignature(pdf::Document& doc, const SignaturePoints& points, pdf::Point line,
                   pdf::tagging::ElementId element) {
  const bool drawn = DrawsAStroke(points);
  if (!points.empty()) {
    if (drawn) {
      doc.EnterElement(element);
    } else {
      doc.BeginArtifact();
    }
    DrawSignatureStrokes(doc, points, {line.x + kSignatureOffsetX, line.y + kSignatureOffsetY});
    if (drawn) {
      doc.EndElement();
    } else {
      doc.EndArtifact();
    }
  }
  if (drawn || element == 0) return;
  doc.EnterElement(element);
  doc.SetY(line.y + kNoSignatureAboveLine);
  doc.WriteCentred(0, kTextSize, kNoSignature);
  doc.EndElement();
}

// Both signature lines, names and drawn signatures, kept together on one page. On a new page the
// first line sits low enough that the signature drawn above it starts at the top margin.
void DrawSignatures(pdf::Document& doc, const Names& names,
                    const SignaturePoints& subject_signature,
                    const SignaturePoints& operator_signature) {
  // Down to the top of the second name.
  const double block_bottom =
      kSignatureAboveVerdict + kNameBelowLine + kNameToNextLine + kNameBelowLine;
  double gap = kSignatureAboveVerdict;
  if (!FitsOnPage(doc, doc.Y() + block_bottom, kTextSize)) {
    doc.AddPage();
    gap = -kSignatureOffsetY;
  }
  doc.LineBreak(gap);
  doc.SetFontSize(kTextSize);
  const pdf::tagging::ElementId subject_element =
      AddSignatureElement(doc, subject_signature, names.person);
  const pdf::Point subject_line = DrawSignatureLine(doc, names.person);
  doc.LineBreak(kNameToNextLine);
  const pdf::tagging::ElementId operator_element =
      AddSignatureElement(doc, operator_signature, names.operator_name);
  const pdf::Point operator_line = DrawSignatureLine(doc, names.operator_name);
  doc.LineBreak(kAfterSignatures);
  const pdf::Point back = doc.Position();

  DrawSignature(doc, subject_signature, subject_line, subject_element);
  DrawSignature(doc, operator_signature, operator_line, operator_element);
  doc.MoveTo(back.x, back.y);
}

}  // namespace

pdf::Document GenerateFitReport(const FitReportData& report,
                                const SignaturePoints& subject_signature,
                                const SignaturePoints& operator_signature, Settings settings,
                                const ReportContext& context) {
  const Timestamp test_date = ParseTestDate(report.header, context.zone).date;
  const Names names = fit_parts::NamesOf(report);

  pdf::Document doc = NewReportDocument(pdf::Orientation::kPortrait, false, context.read_picture,
                                        ReportDocumentOptions(settings, kTitle, context.signer));
  // A report that runs onto more pages numbers them like the list reports do.
  SetPageNumberFooter(doc);
  const double page_width = doc.PageSize().width;
  Letterhead head;
  head.title = kTitle;
  head.date_text = test_date.LongFormat(context.zone);
  head.rule_right = kRuleRight;
  head.logo_path = settings.logo;
  head.logo_x = page_width - kLogoFromRight;
  const pdf::Point start = DrawLetterhead(doc, settings, head);

  doc.MoveTo(start.x, start.y);
  DrawSubject(doc, report, names);
  DrawInformation(doc, report);
  DrawSteps(doc, report.steps);
  DrawOverall(doc, report.bottom);
  DrawSignatures(doc, names, subject_signature, operator_signature);
  fit_parts::DrawCard(doc, report, names, test_date, context.zone);
  KeepPageNumbersIfSeveralPages(doc);
  return doc;
}

}  // namespace reporting
