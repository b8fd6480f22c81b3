// Straight-line paths, rectangles, line width and dash pattern.
#include <algorithm>

#include "pdfwriter/document.h"
#include "pdfwriter/document_impl.h"

namespace pdf {

void Document::MoveTo(double x, double y) {
  Impl& d = *impl_;
  d.pos = {x, y};
  // The subpath begins only when a segment is added, so a lone move leaves nothing behind.
  d.path.subpath_open = false;
}

void Document::LineTo(double x, double y) {
  Impl& d = *impl_;
  PathState& path = d.path;
  // Segments start at the current position, which text may have moved since the last one.
  if (!path.subpath_open || path.pen.x != d.pos.x || path.pen.y != d.pos.y) {
    AppendMoveTo(path.ops, d.pos.x, d.PdfY(d.pos.y));
  }
  AppendLineTo(path.ops, x, d.PdfY(y));
  path.has_segments = true;
  path.subpath_open = true;
  path.pen = {x, y};
  d.pos = {x, y};
}

void Document::Stroke() {
  Impl& d = *impl_;
  if (d.path.has_segments) {
    if (Page* page = d.DrawingPage()) {
      page->content.append(d.path.ops);
      page->content.append("S\n");
    }
  }
  d.path.ops.clear();
  d.path.has_segments = false;
  d.path.subpath_open = false;
}

void Document::Rect(double x, double y, double w, double h, RectStyle style) {
  Impl& d = *impl_;
  Page* page = d.DrawingPage();
  if (page == nullptr) return;
  if (style == RectStyle::kFill && page->fill != Rgb{}) {
    // Text may have left another fill colour in force; rectangles are always filled black.
    AppendFillColor(page->content, Rgb{});
    page->fill = Rgb{};
  }
  AppendRectangle(page->content, x, d.PdfY(y), w, -h, style == RectStyle::kFill ? 'f' : 'S');
}

void Document::SetLineWidth(double width) {
  Impl& d = *impl_;
  if (!(width >= 0)) width = 0;  // Viewers reject negative widths.
  d.gs.line_width = width;
  if (!d.pages.empty()) AppendLineWidth(d.pages.back().content, width);
}

void Document::SetDashPattern(const std::vector<double>& dashes, double phase) {
  Impl& d = *impl_;
  // Viewers reject negative lengths and all-zero patterns; both are drawn as solid lines instead.
  auto positive = [](double v) { return v > 0; };
  auto negative_or_nan = [](double v) { return !(v >= 0); };
  const bool usable = std::any_of(dashes.begin(), dashes.end(), positive) &&
                      std::none_of(dashes.begin(), dashes.end(), negative_or_nan);
  d.gs.dashes = usable ? dashes : std::vector<double>{};
  d.gs.dash_phase = phase;
  if (!d.pages.empty()) AppendDashPattern(d.pages.back().content, d.gs.dashes, phase);
}

}  // namespace pdf
