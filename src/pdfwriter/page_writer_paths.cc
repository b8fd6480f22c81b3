// Straight-line paths and rectangles of the page writer.
#include "pdfwriter/page_writer.h"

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
  AppendRectangle(page->content, x, PdfY(y), w, -h, style == RectStyle::kFill ? 'f' : 'S');
}

}  // namespace pdf
