// The private state of a Document, shared by the files that implement its operations.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/status.h"
#include "pdfwriter/content_stream.h"
#include "pdfwriter/document.h"
#include "pdfwriter/fonts.h"
#include "pdfwriter/image_object.h"
#include "pdfwriter/page.h"

namespace pdf {

// The drawing state that a new page inherits from the one before it.
struct GraphicsState {
  std::string family;  // As given to SetFont; SetFontStyle reuses it.
  FontStyle style = FontStyle::kRegular;
  const BaseFont* font = nullptr;
  double font_size = 12;
  double line_width = 0.567;
  std::vector<double> dashes;
  double dash_phase = 0;
  Rgb text_color;
};

// The current path: the operators of the subpaths and segments added since the last stroke. It is
// kept apart from the page content until it is painted, so that text or images drawn meanwhile
// never land inside a path and lone move-tos leave nothing behind.
struct PathState {
  std::string ops;
  bool has_segments = false;
  bool subpath_open = false;  // A segment may continue from `pen`.
  Point pen;
};

struct Document::Impl {
  explicit Impl(Orientation orientation);

  Size page_size;
  double left_margin = 28.35;
  double top_margin = 28.35;
  double right_margin = 28.35;
  double bottom_margin = 56.7;
  double cell_margin = 2.835;
  Point pos;
  double last_cell_height = 0;
  GraphicsState gs;

  std::vector<Page> pages;
  std::vector<const BaseFont*> used_fonts;  // In order of first use.
  std::vector<ImageObject> images;
  std::unordered_map<std::string, size_t> image_by_path;
  PathState path;

  FooterHook footer;
  std::string alias;
  bool in_footer = false;
  // While centred text runs, the left margin is moved for the moment; this holds the real one.
  std::optional<double> saved_left_margin;

  base::Status error;
  bool compress = true;
  std::optional<long long> creation_time;
  bool finished = false;

  // --- document.cc ---
  bool Failed() const { return !error.ok(); }
  void Fail(std::string message);
  double PdfY(double y) const { return page_size.height - y; }
  double PageBreakY() const { return page_size.height - bottom_margin; }
  // The open page to draw on, or nullptr (latching an error) before the first page.
  Page* DrawingPage();
  // Width of `text` in thousandths of the font size; the font must be set.
  long long GlyphUnits(std::string_view text) const;
  double Width(std::string_view text) const;
  // Latches an error and returns false when text cannot be drawn for want of a font.
  bool RequireFont();
  void RunFooter(Document& doc);
  void ShowText(double x, double y, std::string_view text);

  // --- text_layout.cc ---
  // A text cell at the current position; `end_line` moves y down by h instead of x right by w.
  void DrawCell(Document& doc, double w, double h, std::string_view text, Align align,
                bool end_line);
  void WriteFlowing(Document& doc, double h, std::string_view text);
  void WriteCentred(Document& doc, double w, double h, std::string_view text);
  std::vector<std::string_view> SplitCentredLines(std::string_view text, double w) const;
};

}  // namespace pdf
