// The private state of the layout cursor, shared by the files that implement its operations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdfwriter/fonts/bundled_faces.h"
#include "pdfwriter/layout/document.h"
#include "pdfwriter/page/page_writer.h"

namespace pdf {

// The family and style last asked for; SetFontStyle looks the family up again with a new style.
struct FontChoice {
  std::string family;
  FontStyle style = FontStyle::kRegular;
};

// What the footer hook may change and the page after it must not inherit.
struct CursorState {
  GraphicsState graphics;
  FontChoice font_choice;
  double last_cell_height = 0;
};

// While alive, the page writer draws with `face` at the current size, when there is one; the font
// before it comes back afterwards.
class FaceScope {
 public:
  FaceScope(PageWriter& writer, Font* face) : writer_(writer), previous_(writer.State().font) {
    if (face != nullptr) writer_.SetFont(face, 0);
    swapped_ = face != nullptr;
  }
  ~FaceScope() {
    if (swapped_) writer_.SetFont(previous_, 0);
  }
  FaceScope(const FaceScope&) = delete;
  FaceScope& operator=(const FaceScope&) = delete;

 private:
  PageWriter& writer_;
  Font* previous_;
  bool swapped_ = false;
};

struct Document::Impl {
  explicit Impl(Orientation orientation);

  PageWriter writer;
  double left_margin = 28.35;
  double top_margin = 28.35;
  double right_margin = 28.35;
  double bottom_margin = 56.7;  // Never changed: the page-break line lies this far above the edge.
  double cell_margin = Document::kCellMargin;
  Point pos;
  double last_cell_height = 0;
  FontChoice font_choice;
  base::TextEncoding text_encoding = base::TextEncoding::kWindows1252;

  FooterHook footer;
  std::string alias;
  bool in_footer = false;

  // Tagged output: what content is drawn into, innermost last; empty: an artifact.
  std::vector<tagging::Target> marking;
  std::string language;  // The document's, a BCP 47 tag.

  bool compress = true;
  long long creation_time = 0;  // Seconds since 1970 UTC, set by the caller.
  std::shared_ptr<const Signer> signer;  // Set: the saved file is signed.
  SignatureFields signature;            // The signature's texts and room, when signed.
  // Signed and tagged: the signature field's Form element, placed in the tree by Complete().
  tagging::StructureTree::OwnElement signature_element;
  bool finished = false;

  // --- document.cc ---
  bool Failed() const { return writer.Failed(); }
  double PageBreakY() const { return writer.PageSize().height - bottom_margin; }
  CursorState SaveState() const;
  void RestoreState(const CursorState& state);
  // Runs the footer hook for the open page, with automatic page breaks off.
  void RunFooter(Document& doc);
  // The one way to a new page: the footer of the open page runs, then the new page opens with the
  // state noted before the footer ran, at (left, top margin).
  void NextPage(Document& doc);

  // --- document_tagging.cc ---
  // The element that new elements become children of: the innermost element drawn into, else 0.
  tagging::ElementId CurrentElement() const;
  // Makes the innermost target the page writer's.
  void ApplyMarking();

  // --- save.cc ---
  // Finishes the document once: a blank page when it has none, the last page's footer, the page
  // count's digits in the faces that show it. The latched error, if any.
  base::Status Complete(Document& doc);
  // How the finished document is written.
  OutputOptions Output() const;
  // Signs a file serialised with Output()'s placeholder; nothing when the document is unsigned.
  base::Status Sign(PdfFile& file) const;

  // --- text_resolution.cc ---
  // How `text` is drawn: unchanged when texts are bytes or the text is ASCII; as Windows-1252 bytes
  // in the standard font when all its characters have one; otherwise in the bundled face matching
  // the current family and style.
  // Inline, as most texts are drawn as they are and every text is resolved once or twice.
  void Resolve(std::string_view text, ResolvedText& resolved) {
    resolved.text = text;
    resolved.face = nullptr;
    const bool bytes = text_encoding == base::TextEncoding::kWindows1252;
    if (bytes || base::IsAscii(text)) {
      if (!writer.EmbedsAllFonts()) return;
      if (writer.Tagged()) {
        UseWindows1252Face(resolved);
        return;
      }
    }
    ResolveOther(text, resolved);
  }
  // The rest of Resolve: archival documents, and UTF-8 texts beyond ASCII. A text beyond
  // Windows-1252 is composed and loses what draws nothing first (unicode_text.h).
  void ResolveOther(std::string_view text, ResolvedText& resolved);
  void ResolveArchival(std::string_view text, ResolvedText& resolved);
  // The bundled face matching the current family and style.
  pdf::BundledFace BundledFaceChoice() const;
  Font* BundledFace();
  // What draws the composed UTF-8 text `utf8`: the bundled face, or when it lacks a character and
  // the build has faces from the machine, the chain of the bundled face and those faces.
  Font* FaceFor(std::string_view utf8);
  // Leaves the zero-width non-joiners and joiners in `resolved` only for a font that shapes it.
  void DropJoinersUnlessShaped(ResolvedText& resolved);
  // What draws Windows-1252 text in place of the standard font: none (the standard font itself),
  // or in a tagged document, which embeds every font, the bundled face as a simple font.
  Font* Windows1252Face();
  // Draws the Windows-1252 text `resolved` with Windows1252Face(). With the simple font, bytes that
  // show no character (controls, and the five the code page leaves undefined) are left out, as the
  // Unicode faces leave them out: shown, they would draw the font's .notdef glyph.
  void UseWindows1252Face(ResolvedText& resolved);
  // Document::CharacterEnd.
  size_t CharacterEnd(std::string_view text, size_t at) const;

  // Document::Measure.
  void Measure(std::string_view text, MeasuredText& measured);

  // --- text_layout.cc ---
  // The width of `text` in the current font, which must be set.
  double Width(std::string_view text) const;
  // A text cell at the current position; `end_line` moves y down by h instead of x right by w.
  // With a `room` (0 or more), only the glyphs that end within it of the text's start are drawn.
  void DrawCell(Document& doc, double w, double h, std::string_view text, Align align,
                bool end_line, double room = kWholeText);
  static constexpr double kWholeText = -1;

  // --- shown_line.cc ---
  // Shows one line of resolved text, in the font in force, with its first glyph's origin at
  // (x, baseline): see shown_line.cc.
  void ShowLine(double x, double baseline, std::string_view text, double room);
  // Flowing text whose further lines start at `line_start`.
  void WriteFlowing(Document& doc, double h, std::string_view text, double line_start);
  // The same for a text already resolved, with its font in force.
  void FlowResolved(Document& doc, double h, std::string_view text, double line_start);
  void WriteCentred(Document& doc, double w, double h, std::string_view text);
};

}  // namespace pdf
