// Straight-line paths and rectangles of the page writer.
#include "pdfwriter/page/page_writer.h"

namespace pdf {

void PageWriter::MoveTo(Point point) {
  path_.pen = point;
  path_.subpath_open = false;
}

void PageWriter::LineTo(Point point) {
  if (!path_.subpath_open) AppendMoveTo(path_.ops, path_.pen.x, PdfY(path_.pen.y));
  AppendLineTo(path_.ops, point.x, PdfY(point.y));
  path_.has_segments = true;
  path_.subpath_open = true;
  path_.pen = point;
}

void PageWriter::Stroke() {
  if (path_.has_segments) {
    if (Page* page = DrawingPage()) {
      Mark(*page);
      page->content.append(path_.ops);
      page->content.append("S\n");
    }
  }
  path_.ops.clear();
  path_.has_segments = false;
  path_.subpath_open = false;
}

void PageWriter::Rect(double x, double y, double w, double h, RectStyle style) {
  Page* page = DrawingPage();
  if (page == nullptr) return;
  if (style == RectStyle::kFill && page->fill != Rgb{}) {
    // Text may have left another fill colour in force; rectangles are always filled black.
    AppendFillColor(page->content, Rgb{});
    page->fill = Rgb{};
  }
  Mark(*page);
  AppendRectangle(page->content, x, PdfY(y), w, -h, style == RectStyle::kFill ? 'f' : 'S');
}

void PageWriter::BeginClip(double x, double y, double w, double h) {
  EndClip();
  if (Failed()) return;
  Page* page = DrawingPage();
  if (page == nullptr) return;
  clip_ = OpenClip{state_, page->font, page->font_size, page->fill};
  // Marked content and the saved graphics state nest: no sequence runs across "q" or "Q".
  if (tags_) marks_.End(page->content);
  AppendBeginClip(page->content, x, PdfY(y + h), w, h);
}

void PageWriter::EndClip() {
  if (!clip_ || pages_.empty()) {
    clip_.reset();
    return;
  }
  Page& page = pages_.back();
  if (tags_) marks_.End(page.content);
  AppendEndClip(page.content);
  // The page's state is what it was when the clip began; what was set meanwhile is said again.
  page.font = clip_->page_font;
  page.font_size = clip_->page_font_size;
  page.fill = clip_->page_fill;
  if (state_.line_width != clip_->state.line_width) {
    AppendLineWidth(page.content, state_.line_width);
  }
  if (state_.dashes != clip_->state.dashes || state_.dash_phase != clip_->state.dash_phase) {
    AppendDashPattern(page.content, state_.dashes, state_.dash_phase);
  }
  clip_.reset();
}

}  // namespace pdf
