#include "reporting/list_cell.h"

#include "reporting/text_wrap.h"

namespace reporting {
namespace {

constexpr double kFitTolerance = 1e-6;

// A text `width` wide fits when its glyphs end by the column's right edge; in the last column the
// writer would already wrap a text that leaves less than a cell margin before the right margin.
bool Fits(double width, double left, double right, bool last) {
  const double room = right - left - (last ? 2 : 1) * kCellMargin;
  return width <= room + kFitTolerance;
}

}  // namespace

void DrawListCell(pdf::Document& doc, double left, double right, double top, double h,
                  std::string_view text, bool last, bool known_ascii) {
  doc.MoveTo(left, top);
  if (text.empty()) return;  // As a write of nothing: no cell, no page break.
  // Resolved and measured once, for the fitting and for the drawing.
  pdf::MeasuredText measured;
  if (known_ascii) {
    doc.MeasureAscii(text, measured);
  } else {
    doc.Measure(text, measured);
  }
  if (Fits(measured.width, left, right, last)) {
    // A cell exactly as wide as its one-line text is what a write draws for it, and the text is
    // measured once instead of again for line breaks.
    doc.Cell(measured.width, h, measured, pdf::Align::kLeft);
    return;
  }
  doc.BeginClip(left, top - kCellClipAbove, right - left, kCellClipHeight);
  // A single cell keeps the whole value on one line, placed where a write would start it.
  doc.Cell(right - left, h, measured, pdf::Align::kLeft);
  doc.EndClip();
}

}  // namespace reporting
