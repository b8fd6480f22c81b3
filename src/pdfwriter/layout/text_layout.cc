// Text placement: cells, flowing text that wraps at the right margin, centred and shifted text, and
// the automatic page break before a cell that would reach below the break line.
#include <algorithm>
#include <string>

#include "pdfwriter/layout/document.h"
#include "pdfwriter/layout/document_impl.h"
#include "pdfwriter/layout/text_flow.h"

namespace pdf {
namespace {

// Carriage returns never reach the page. Copies only when there is one to drop.
std::string_view DropCarriageReturns(std::string_view text, std::string& storage) {
  if (text.find('\r') == std::string_view::npos) return text;
  storage.reserve(text.size());
  for (char c : text) {
    if (c != '\r') storage.push_back(c);
  }
  return storage;
}

}  // namespace

double Document::Impl::Width(std::string_view text) const {
  const GraphicsState& state = writer.State();
  return static_cast<double>(state.font->Units(text)) * state.font_size / 1000;
}

void Document::Impl::DrawCell(Document& doc, double w, double h, std::string_view text,
                              Align align, bool end_line, double room) {
  if (!in_footer && pos.y + h > PageBreakY()) {
    const double x = pos.x;
    NextPage(doc);
    pos.x = x;
  }
  if (w == 0) w = writer.PageSize().width - right_margin - pos.x;
  if (!text.empty()) {
    const double dx = align == Align::kCenter ? (w - Width(text)) / 2 : cell_margin;
    ShowLine(pos.x + dx, pos.y + h / 2 + 0.3 * writer.State().font_size, text, room);
  }
  last_cell_height = h;
  if (end_line) {
    pos.y += h;
  } else {
    pos.x += w;
  }
}

void Document::Impl::WriteFlowing(Document& doc, double h, std::string_view raw,
                                  double line_start) {
  std::string storage;
  const std::string_view text = DropCarriageReturns(raw, storage);
  if (Failed() || text.empty() || !writer.RequireFont()) return;
  ResolvedText resolved;
  Resolve(text, resolved);
  FaceScope scope(writer, resolved.face);
  FlowResolved(doc, h, resolved.text, line_start);
}

void Document::Impl::FlowResolved(Document& doc, double h, std::string_view text,
                                  double line_start) {
  if (Failed() || text.empty()) return;
  const GraphicsState& state = writer.State();
  const FlowFrame frame{pos.x, line_start, writer.PageSize().width - right_margin, cell_margin,
                        state.font_size};
  // The steps depend only on the frame: a page break between two cells runs the footer, which
  // leaves x, the font and the margins as they were.
  struct Placer final : FlowSink {
    Document::Impl& cursor;
    Document& doc;
    double h;
    double line_start;
    Placer(Document::Impl& c, Document& d, double height, double start)
        : cursor(c), doc(d), h(height), line_start(start) {}
    void Place(const FlowStep& step) override {
      switch (step.kind) {
        case FlowStep::Kind::kLine:
          cursor.DrawCell(doc, step.width, h, step.text, Align::kLeft, true);
          cursor.pos.x = line_start;
          break;
        case FlowStep::Kind::kSkipLine:
          cursor.pos.x = line_start;
          cursor.pos.y += h;
          break;
        case FlowStep::Kind::kLast:
          cursor.DrawCell(doc, step.width, h, step.text, Align::kLeft, false);
          break;
      }
    }
  };
  Placer placer(*this, doc, h, line_start);
  FlowText(text, *state.font, frame, placer);
}

void Document::Impl::WriteCentred(Document& doc, double w, double h, std::string_view raw) {
  std::string storage;
  const std::string_view text = DropCarriageReturns(raw, storage);
  if (Failed() || text.empty() || !writer.RequireFont()) return;
  if (w == 0) w = writer.PageSize().width - left_margin - right_margin;
  // Resolved once: every line is drawn and measured in the font the whole text needs.
  ResolvedText resolved;
  Resolve(text, resolved);
  FaceScope scope(writer, resolved.face);

  const GraphicsState& state = writer.State();
  for (std::string_view line :
       SplitCentredLines(resolved.text, w, *state.font, state.font_size, cell_margin)) {
    // The line starts at its centring position, or where x already is when that lies further
    // right; a line that wraps goes on at the centring position.
    const double line_start = left_margin + (w - Width(line)) / 2;
    if (pos.x < line_start) pos.x = line_start;
    FlowResolved(doc, h, line, line_start);
  }
}

// --- The public operations ----------------------------------------------------------------------

void Document::Write(double h, std::string_view text) {
  impl_->WriteFlowing(*this, h, text, impl_->left_margin);
}

void Document::WriteCentred(double w, double h, std::string_view text) {
  impl_->WriteCentred(*this, w, h, text);
}

void Document::WriteSubscript(double h, std::string_view text, double size, double offset) {
  Impl& d = *impl_;
  const double previous = FontSize();
  SetFontSize(size);
  const double shift = (FontSize() - previous) * 0.3 + offset;
  d.pos.y -= shift;
  d.WriteFlowing(*this, h, text, d.left_margin);
  d.pos.y += shift;
  SetFontSize(previous);
}

void Document::Cell(double w, double h, std::string_view text, Align align) {
  Impl& d = *impl_;
  if (d.Failed() || (!text.empty() && !d.writer.RequireFont())) return;
  ResolvedText resolved;
  if (!text.empty()) d.Resolve(text, resolved);
  FaceScope scope(d.writer, resolved.face);
  d.DrawCell(*this, w, h, resolved.text, align, false);
}

void Document::Cell(double w, double h, const MeasuredText& text, Align align) {
  Impl& d = *impl_;
  const ResolvedText& resolved = text.resolved;
  if (d.Failed() || (!resolved.text.empty() && !d.writer.RequireFont())) return;
  FaceScope scope(d.writer, resolved.face);
  d.DrawCell(*this, w, h, resolved.text, align, false);
}

void Document::CutCell(double w, double h, const MeasuredText& text, double room) {
  Impl& d = *impl_;
  const ResolvedText& resolved = text.resolved;
  if (d.Failed() || (!resolved.text.empty() && !d.writer.RequireFont())) return;
  FaceScope scope(d.writer, resolved.face);
  d.DrawCell(*this, w, h, resolved.text, Align::kLeft, false, std::max(room, 0.0));
}

}  // namespace pdf
