// The layout cursor's drawing operations beside text: paths, which start at the current position,
// rectangles, line width and dash pattern, and images. The page writer draws them.
#include "pdfwriter/layout/document.h"
#include "pdfwriter/layout/document_impl.h"

namespace pdf {

void Document::MoveTo(double x, double y) {
  Impl& d = *impl_;
  d.pos = {x, y};
  d.writer.MoveTo(d.pos);
}

void Document::LineTo(double x, double y) {
  Impl& d = *impl_;
  // Segments start at the current position, which text may have moved since the last one.
  const Point pen = d.writer.CurrentPoint();
  if (pen.x != d.pos.x || pen.y != d.pos.y) d.writer.MoveTo(d.pos);
  d.pos = {x, y};
  d.writer.LineTo(d.pos);
}

void Document::Stroke() { impl_->writer.Stroke(); }

void Document::Rect(double x, double y, double w, double h, RectStyle style) {
  impl_->writer.Rect(x, y, w, h, style);
}

void Document::SetLineWidth(double width) { impl_->writer.SetLineWidth(width); }

void Document::SetDashPattern(const std::vector<double>& dashes, double phase) {
  impl_->writer.SetDashPattern(dashes, phase);
}

void Document::Image(const std::string& path, double x, double y, double w, double h,
                     std::string_view type) {
  impl_->writer.Image(path, x, y, w, h, type);
}

void Document::SetPictureReader(PictureReader read) {
  impl_->writer.SetPictureReader(std::move(read));
}

base::Result<Size> Document::ImagePixelSize(const std::string& path, std::string_view type) {
  return impl_->writer.ImagePixelSize(path, type);
}

void Document::BeginClip(double x, double y, double w, double h) {
  impl_->writer.BeginClip(x, y, w, h);
}

void Document::EndClip() { impl_->writer.EndClip(); }

}  // namespace pdf
