// Text placement: cells, flowing text that wraps at the right margin, centred and shifted text, and
// the automatic page break before a cell that would reach below the break line.
#include <string>

#include "pdfwriter/document.h"
#include "pdfwriter/document_impl.h"

namespace pdf {
namespace {

// Glyph widths are whole units, the room is not: a text exactly as wide as the room must still fit
// after the room's arithmetic has rounded it down by a hair.
constexpr double kFitTolerance = 1e-6;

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

void Document::Impl::DrawCell(Document& doc, double w, double h, std::string_view text,
                              Align align, bool end_line) {
  if (!in_footer && pos.y + h > PageBreakY()) {
    const double x = pos.x;
    doc.AddPage();
    pos.x = x;
  }
  if (w == 0) w = page_size.width - right_margin - pos.x;
  if (!text.empty()) {
    const double dx = align == Align::kCenter ? (w - Width(text)) / 2 : cell_margin;
    ShowText(pos.x + dx, pos.y + h / 2 + 0.3 * gs.font_size, text);
  }
  last_cell_height = h;
  if (end_line) {
    pos.y += h;
  } else {
    pos.x += w;
  }
}

void Document::Impl::WriteFlowing(Document& doc, double h, std::string_view raw) {
  std::string storage;
  const std::string_view text = DropCarriageReturns(raw, storage);
  if (Failed() || text.empty() || !RequireFont()) return;

  const auto& widths = *gs.font->widths;
  double room = 0;
  double limit = 0;  // Glyph units that fit in the room, less two cell margins.
  auto take_room = [&] {
    room = page_size.width - right_margin - pos.x;
    limit = (room - 2 * cell_margin) * 1000 / gs.font_size + kFitTolerance;
  };
  take_room();
  bool first_line = true;
  auto line_ended = [&] {
    if (!first_line) return;
    first_line = false;
    pos.x = left_margin;
    take_room();
  };

  size_t start = 0;  // First byte of the piece being measured.
  size_t space = std::string_view::npos;
  long long units = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      DrawCell(doc, room, h, text.substr(start, i - start), Align::kLeft, true);
      start = ++i;
      space = std::string_view::npos;
      units = 0;
      line_ended();
      continue;
    }
    if (c == ' ') space = i;
    units += widths[c];
    if (static_cast<double>(units) <= limit) {
      ++i;
      continue;
    }
    if (space != std::string_view::npos) {
      DrawCell(doc, room, h, text.substr(start, space - start), Align::kLeft, true);
      i = space + 1;
    } else if (pos.x > left_margin) {
      // The word does not fit behind earlier text: carry the whole piece to the next line.
      pos.x = left_margin;
      pos.y += h;
      first_line = false;
      take_room();
      ++i;
      continue;
    } else {
      if (i == start) ++i;  // A piece keeps at least one byte.
      DrawCell(doc, room, h, text.substr(start, i - start), Align::kLeft, true);
    }
    start = i;
    space = std::string_view::npos;
    units = 0;
    line_ended();
  }
  if (start < text.size()) {
    DrawCell(doc, static_cast<double>(units) * gs.font_size / 1000, h, text.substr(start),
             Align::kLeft, false);
  }
}

std::vector<std::string_view> Document::Impl::SplitCentredLines(std::string_view text,
                                                                double w) const {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  const auto& widths = *gs.font->widths;
  const double limit = (w - 2 * cell_margin) * 1000 / gs.font_size + kFitTolerance;
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t separator = std::string_view::npos;
  long long units = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    units += widths[c];
    if (c == ' ' || c == '\t' || c == '\n') separator = i;
    if (c != '\n' && static_cast<double>(units) <= limit) {
      ++i;
      continue;
    }
    size_t end = separator;
    if (separator == std::string_view::npos) {
      if (i == start) ++i;  // A line keeps at least one byte.
      end = i;
    } else {
      i = separator + 1;  // The separator itself is dropped.
    }
    lines.push_back(text.substr(start, end - start));
    start = i;
    separator = std::string_view::npos;
    units = 0;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void Document::Impl::WriteCentred(Document& doc, double w, double h, std::string_view raw) {
  std::string storage;
  const std::string_view text = DropCarriageReturns(raw, storage);
  if (Failed() || text.empty() || !RequireFont()) return;
  if (w == 0) w = page_size.width - left_margin - right_margin;

  const double margin = left_margin;
  for (std::string_view line : SplitCentredLines(text, w)) {
    saved_left_margin = margin;
    left_margin = margin + (w - Width(line)) / 2;
    if (pos.x < left_margin) pos.x = left_margin;
    WriteFlowing(doc, h, line);
    left_margin = margin;
    saved_left_margin.reset();
  }
}

// --- The public operations ----------------------------------------------------------------------

void Document::Write(double h, std::string_view text) { impl_->WriteFlowing(*this, h, text); }

void Document::WriteCentred(double w, double h, std::string_view text) {
  impl_->WriteCentred(*this, w, h, text);
}

void Document::WriteSubscript(double h, std::string_view text, double size, double offset) {
  Impl& d = *impl_;
  const double previous = d.gs.font_size;
  SetFontSize(size);
  const double shift = (d.gs.font_size - previous) * 0.3 + offset;
  d.pos.y -= shift;
  d.WriteFlowing(*this, h, text);
  d.pos.y += shift;
  SetFontSize(previous);
}

void Document::Cell(double w, double h, std::string_view text, Align align) {
  Impl& d = *impl_;
  if (d.Failed() || (!text.empty() && !d.RequireFont())) return;
  d.DrawCell(*this, w, h, text, align, false);
}

}  // namespace pdf
