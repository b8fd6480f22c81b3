#include "reporting/list_cell.h"

#include <string>
#include <utility>

#include "reporting/tag_scope.h"
#include "reporting/text_wrap.h"

namespace reporting {
namespace {

// The room for a text's glyphs: up to the column's right edge; in the last column the writer would
// already wrap a text that leaves less than a cell margin before the right margin.
double Room(double left, double right, bool last) {
  return right - left - (last ? 2 : 1) * pdf::Document::kCellMargin;
}

// Opens the cell's element for `text`, which it reads as whole when its drawing is `cut`.
void BeginCellElement(pdf::Document& doc, ListCellElement element, std::string_view text,
                      bool cut) {
  pdf::tagging::ElementInfo info =
      element.report_words ? ReportWords(doc) : ValueText(doc, text);
  info.scope = element.scope;
  if (cut) info.actual_text = std::string(text);
  doc.BeginElement(element.type, std::move(info));
}

// Draws the measured text of a cell whose glyphs have `room`: whole when it `fits`, else cut.
void DrawMeasured(pdf::Document& doc, double left, double right, double top, double h,
                  const pdf::MeasuredText& measured, double room, bool fits) {
  if (fits) {
    // A cell exactly as wide as its one-line text is what a write draws for it, and the text is
    // measured once instead of again for line breaks.
    doc.Cell(measured.width, h, measured, pdf::Align::kLeft);
    return;
  }
  // A single cell keeps the value on one line, placed where a write would start it. Only the
  // glyphs that end by the column's edge are drawn: none lies hidden under the next cell, where
  // readers would take it for part of that cell's text. The whole value is copied and found.
  // The clip keeps any ink a glyph has beyond its advance inside the column.
  doc.BeginClip(left, top - kCellClipAbove, right - left, kCellClipHeight);
  doc.CutCell(right - left, h, measured, room);
  doc.EndClip();
}

}  // namespace

void DrawListCell(pdf::Document& doc, double left, double right, double top, double h,
                  std::string_view text, bool last, ListCellElement element) {
  const bool tagged = !element.type.empty();
  doc.MoveTo(left, top);
  if (text.empty()) {  // As a write of nothing: no cell, no page break.
    if (tagged) {
      BeginCellElement(doc, element, {}, false);
      doc.EndElement();
    }
    return;
  }
  // Resolved and measured once, for the fitting and for the drawing.
  pdf::MeasuredText measured;
  doc.Measure(text, measured);
  const double room = Room(left, right, last);
  const bool fits = measured.width <= room + pdf::Document::kFitTolerance;
  // A value beyond the longest copied whole copies as drawn (see Document::CutCell).
  const bool copies_whole = !fits && text.size() <= pdf::Document::kLongestCopiedCutText;
  if (tagged) BeginCellElement(doc, element, text, copies_whole);
  DrawMeasured(doc, left, right, top, h, measured, room, fits);
  if (tagged) doc.EndElement();
}

}  // namespace reporting
