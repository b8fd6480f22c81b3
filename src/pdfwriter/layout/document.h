// The upper tier of the writer, the layout cursor: margins, the current position, flowing, centred
// and shifted text in cells, line breaks, the automatic page break before a cell that would reach
// below the break line, the footer hook and the page-count alias. It draws through a PageWriter
// (page_writer.h), which keeps the graphics state, the resources and the pages.
//
// The first error any operation meets is latched: from then on drawing does nothing and Save()
// returns that error without touching the disk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "base/text_encoding.h"
#include "pdfwriter/layout/document_options.h"
#include "pdfwriter/types.h"

namespace pdf {

class Font;
class PageWriter;

// A text as the cursor draws it: Windows-1252 bytes in the current (standard) font, or UTF-8 in
// `face`. `text` may point into `storage`, so it is never copied.
struct ResolvedText {
  ResolvedText() = default;
  ResolvedText(const ResolvedText&) = delete;
  ResolvedText& operator=(const ResolvedText&) = delete;

  std::string_view text;
  Font* face = nullptr;
  std::string storage;
};

// A text resolved and measured once (Document::Measure) for a cell sized by its text, which
// Document::Cell then draws without resolving it again. Valid while the font stays as it was.
struct MeasuredText {
  ResolvedText resolved;
  double width = 0;
};

class Document {
 public:
  // Runs as each page closes, with that page still current and automatic breaks off.
  using FooterHook = std::function<void(Document&)>;

  // A new A4 document in points with no page, made in the modes of `options` for its whole life:
  // margins 28.35, bottom break margin 56.7, cell margin kCellMargin, font size 12 and no font,
  // line width 0.567, solid lines, black colours.
  // The room left on each side of a text cell's text.
  static constexpr double kCellMargin = 2.835;
  // How far a measured width may pass its room and still fit: glyph widths are whole units, the
  // room is not, and a text exactly as wide as its room must still fit after the room's arithmetic
  // has rounded it down by a hair.
  static constexpr double kFitTolerance = 1e-6;

  explicit Document(Orientation orientation, const DocumentOptions& options = {});
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // --- Document state -------------------------------------------------------------------------
  void SetMargins(double left, double top, double right);
  double LeftMargin() const;
  Size PageSize() const;
  // The page-break line: a text cell whose bottom would pass it moves to a new page first. It lies
  // the bottom break margin (56.7) above the page's bottom edge.
  double PageBreakY() const;
  // Closes the open page (running the footer hook) and opens a new one at (left, top margin),
  // carrying over font, line width, dash pattern and colours in force before the hook ran.
  void AddPage();
  int PageNumber() const;  // 0 before the first page.
  int PageCount() const;

  // --- Fonts ------------------------------------------------------------------------------------
  // Family "Times", "Helvetica", "Arial" (= Helvetica), "Courier", "Symbol", "ZapfDingbats",
  // matched without regard to case. A size of 0 keeps the current size. An unknown family latches
  // an error.
  void SetFont(std::string_view family, FontStyle style, double size);
  void SetFontStyle(FontStyle style);
  void SetFontSize(double size);
  double FontSize() const;
  // Sum of the glyph widths of the bytes in the current font times size / 1000; 0 once in error
  // or without a font.
  double TextWidth(std::string_view text) const;
  // TextWidth's width of `text` into `measured`, with the text as the current font draws it.
  void Measure(std::string_view text, MeasuredText& measured) const;
  // The end of the character that starts at byte `at` of `text` (at < text.size()): a byte in a
  // Windows-1252 document; in UTF-8 a letter with the marks that belong to it. A text cut only at
  // such ends is never cut inside a character.
  size_t CharacterEnd(std::string_view text, size_t at) const;

  // --- Text -------------------------------------------------------------------------------------
  // Flowing text with `line_height`, wrapped at the right margin; leaves x after the last glyph.
  void Write(double line_height, std::string_view text);
  // Each line centred within `width` (0: between the margins) starting from the left margin.
  void WriteCentred(double width, double line_height, std::string_view text);
  // Flowing text at `size`, shifted vertically by (size - current size) * 0.3 + offset.
  void WriteSubscript(double line_height, std::string_view text, double size, double offset);
  // A single cell `width` wide (0: to the right margin) and `height` high that stays on the line.
  void Cell(double width, double height, std::string_view text, Align align);
  // The same for a text measured with the font still in force.
  void Cell(double width, double height, const MeasuredText& text, Align align);
  // A left-aligned cell like Cell for a text too wide for it: only the glyphs that end within
  // `room` of where the text starts are drawn, none beyond, and copying and searching give the
  // whole text (an ActualText span around what is drawn) when it is at most kLongestCopiedCutText
  // bytes; a longer one copies as drawn.
  void CutCell(double width, double height, const MeasuredText& text, double room);
  // The whole text of a cut cell costs four times its size as a UTF-16 hexadecimal string on the
  // page (and again in a tagged document's structure): beyond this, memory would grow with a cell
  // instead of with the data.
  static constexpr size_t kLongestCopiedCutText = 4096;
  // x to the left margin, y down by `height` (by the last cell height when it is negative).
  void LineBreak(double height);
  Point Position() const;
  double X() const;
  double Y() const;
  // x to the left margin; y to `y`, or page height + y when y is negative.
  void SetY(double y);
  void SetTextColor(int r, int g, int b);  // Each clamped to 0..255.

  // --- Paths and rectangles ---------------------------------------------------------------------
  void MoveTo(double x, double y);  // Also sets the current position.
  void LineTo(double x, double y);
  void Stroke();
  void Rect(double x, double y, double width, double height, RectStyle style);
  void SetLineWidth(double width);
  void SetDashPattern(const std::vector<double>& dashes, double phase);  // Empty: solid.
  // Clips what is drawn on the open page, until EndClip(), to the rectangle with its top-left
  // corner at (x, y); clipped text stays whole in the page's text. Clips do not nest: a second
  // BeginClip ends the first. A page break ends the clip as well.
  void BeginClip(double x, double y, double width, double height);
  void EndClip();

  // --- Images -----------------------------------------------------------------------------------
  // Places the picture at `path` with its top-left corner at (x, y), `width` wide and `height`
  // high; a height of 0 keeps the proportions. The file's content selects the decoder (the PNG,
  // JPEG and GIF signatures); a file that is none of them goes to the decoder `type` names ("png",
  // "jpg", "jpeg", "gif", any case) or, when it is empty, the text after the last full stop of the
  // path. Each path is read once per document.
  void Image(const std::string& path, double x, double y, double width, double height,
             std::string_view type = {});
  // Where Image() gets a picture file's bytes. Without a reader every picture fails to place.
  void SetPictureReader(PictureReader read);
  // The picture's size in pixels, read and decoded as Image() does (and kept for it). An error is
  // returned, not latched: Image() latches it when the picture is placed.
  base::Result<Size> ImagePixelSize(const std::string& path, std::string_view type = {});

  // --- Page frame -------------------------------------------------------------------------------
  void SetFooterHook(FooterHook hook);
  // Every occurrence of `marker` in page-count text (SetPageCountText) is replaced at save time by
  // the page count. Any other text shows the marker as it was given.
  void AliasPageCount(std::string marker);
  // For a document that decides only at its end whether to call AliasPageCount: texts drawn from
  // now on that are not page-count text already keep `marker` as given.
  void ReservePageCountAlias(std::string marker);
  // While on, the texts drawn are the document's own page-count text (a "Page 2/{nb}" footer), in
  // which the alias is replaced. Off by default: what a user typed is shown as typed.
  void SetPageCountText(bool on);

  // --- Errors and output ------------------------------------------------------------------------
  bool HasError() const;
  const base::Status& FirstError() const;
  // Latches `error` unless an error is already held. Used by the writer's own parts.
  void Fail(base::Status error);

  // Receives a finished file as pieces to be written one after another, and returns the error of
  // writing them. The pieces are valid only during the call: most of them are the pages' compressed
  // content where the writer keeps it, handed over without being copied into one buffer.
  using FileWriter = std::function<base::Status(const std::vector<std::string_view>& pieces)>;
  // Finishes the document (footer of the last page, page-count alias) and hands its bytes to
  // `write`; the writer itself opens no file. Returns the latched error without calling `write`, or
  // the error `write` returns.
  base::Status Save(const FileWriter& write);
  // Finishes the document and returns the PDF bytes, or the latched error.
  base::Result<std::string> Finish();

  // The page writer beneath, for what the cursor does not offer (e.g. adding fonts of other kinds).
  PageWriter& Writer();
  const PageWriter& Writer() const;

  // How texts given to the document are read. Windows-1252 (the default): each byte is one
  // character of the standard fonts. UTF-8: a text whose characters all exist in Windows-1252 is
  // drawn exactly as the same text in Windows-1252 would be; any other is drawn, measured and
  // wrapped with the bundled face metric-compatible with the current font, embedded as a subset.
  // A text that is not valid UTF-8 is read as Windows-1252.
  void SetTextEncoding(base::TextEncoding encoding);
  // What the log says of the faces from the machine (DocumentOptions::font_sources and the
  // installed ones), one line each: which face drew how many characters, which
  // character no face has, which named face could not be read.
  std::vector<std::string> FontNotes() const;

  // Content streams are Flate-compressed unless turned off (tests read them back as text).
  void SetCompression(bool on);
  // Sets the creation and modification dates written to the document information, as seconds since
  // 1970 UTC. The writer reads no clock: unless this is called they are 1970-01-01.
  void SetCreationTime(long long seconds_since_epoch);
  // The uncompressed content stream of page `page` (1-based) as drawn so far.
  std::string PageContent(int page) const;

  // --- Tagged output (PDF/UA-1) ------------------------------------------------------------------
  // A document made tagged (DocumentOptions::tagged) writes its structure tree as its elements
  // close. In an untagged document the calls below do nothing, and what is drawn in a tagged one is
  // an artifact until an element begins.
  bool Tagged() const;
  // The language to declare on an element of the report's own words (labels, headings, fixed
  // texts): "en" in a document in another language; empty in an English or untagged one.
  std::string_view LanguageOfReportWords() const;
  // The language to declare on the element of a value `text` (UTF-8) from the data or settings:
  // empty where the document's serves (and untagged), else the one its letters' script shows
  // (tagging/text_language.h).
  std::string LanguageOfValue(std::string_view text) const;
  // Content drawn from now on belongs to a new element of structure type `type`, the last child of
  // the element drawn into so far (the root when none), until EndElement.
  tagging::ElementId BeginElement(std::string_view type, tagging::ElementInfo info = {});
  // A new element like BeginElement's that content joins only once it is entered: a reader meets it
  // where it was added even when it is drawn later.
  tagging::ElementId AddElement(std::string_view type, tagging::ElementInfo info = {});
  void EnterElement(tagging::ElementId element);
  // Closes the element begun or entered last; content goes back to what was drawn into before.
  // Never throws (scopes call it from their destructors, also while memory running out unwinds
  // the drawing): memory running out here is latched as the document's error.
  void EndElement() noexcept;
  // Content drawn from now on, until EndArtifact, is page furniture that a reader skips.
  void BeginArtifact(tagging::ArtifactKind kind = tagging::ArtifactKind::kLayout);
  void EndArtifact() noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pdf
