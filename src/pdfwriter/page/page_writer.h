// The lower tier of the writer: pages of one size and the operators drawn on them, in page
// coordinates (points, origin top-left, y downwards). It keeps the graphics state in one place,
// the fonts and images as resources, and turns all of it into PDF bytes. It knows nothing of
// margins, text flow or footers; the layout cursor (document.h) builds those on top of it.
//
// Every operator checks the state it needs, writes its bytes to the open page and latches the first
// error it meets; once an error is held, pages, fonts, text and images are no longer added.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/status.h"
#include "pdfwriter/page/content_stream.h"
#include "pdfwriter/types.h"
#include "pdfwriter/compression/flate.h"
#include "pdfwriter/fonts/font_set.h"
#include "pdfwriter/page/graphics_state.h"
#include "pdfwriter/images/image_object.h"
#include "pdfwriter/page/page.h"
#include "pdfwriter/compression/page_compressor.h"
#include "pdfwriter/output/serializer.h"
#include "pdfwriter/tagging/marked_content.h"
#include "pdfwriter/tagging/structure_tree.h"

namespace pdf {

class EmbeddedFaceFont;

// What a finished document is written with.
struct OutputOptions {
  std::string_view page_count_alias;  // Replaced in page text by the page count; empty: none.
  bool compress = true;               // Flate-compress the page contents.
  long long creation_time = 0;        // Seconds since 1970 UTC.
  const SignatureFields* signature = nullptr;  // Set: room for a signature (SealSignature).
  // Signed and tagged: the field's Form element as the structure tree placed it (AddOwnElement).
  int signature_element = 0;
  int signature_element_parent = 0;
};

class PageWriter {
 public:
  // Closed pages are compressed by `compressor` (by default on a second thread where one pays).
  explicit PageWriter(Size page_size, std::unique_ptr<pdf::PageCompressor> compressor = nullptr)
      : page_size_(page_size),
        page_compressor_(kPageLevel),
        glyph_code_page_compressor_(kGlyphCodePageLevel),
        closed_pages_(compressor ? std::move(compressor)
                                 : MakePageCompressor(pdf::PageCompressor::Mode::kAuto,
                                                      FlatePages)) {}

  static constexpr const char* kPageCompressionFailed = "compressing a page failed";

  // The text replaced by the page count at save time. Pages are compressed as they close, so the
  // alias should be set before the first page closes; a page closed under another alias is
  // decompressed again at save time.
  void SetPageCountAlias(std::string_view alias) {
    alias_ = alias;
    marker_kept_as_given_ = alias;
    // Pages before the open one closed under an earlier alias.
    first_closed_under_alias_ = pages_.empty() ? 0 : pages_.size() - 1;
    // The open page may show it in text drawn before now.
    if (!pages_.empty() && !pages_.back().is_closed) pages_.back().alias_from = 0;
  }
  // Text that is not page-count text shows `marker` as given, in pieces that never hold it whole
  // (so that the replacement at save time cannot find it), also before the alias is set.
  void KeepMarkerAsGiven(std::string marker) { marker_kept_as_given_ = std::move(marker); }
  // See Document::SetPageCountText.
  void SetPageCountText(bool on) { page_count_text_ = on; }

  Size PageSize() const { return page_size_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  bool HasPage() const { return !pages_.empty(); }
  // Ends the open page, if any, and opens a new one with `state` in force. Whether a page may still
  // be added once an error is held is the caller's decision.
  void OpenPage(const GraphicsState& state);

  // --- Graphics state ----------------------------------------------------------------------------
  const GraphicsState& State() const { return state_; }
  FontSet& Fonts() { return fonts_; }
  void SetFont(Font* font, double size);  // A size of 0 keeps the current size.
  void SetFontSize(double size);          // Sizes of 0 or less are ignored.
  void SetLineWidth(double width);        // Negative or NaN: 0.
  void SetDashPattern(const std::vector<double>& dashes, double phase);  // Unusable: solid.
  void SetTextColor(Rgb color);

  // --- Text --------------------------------------------------------------------------------------
  // The width of `text` in the current font and size; 0 once in error or without a font.
  double TextWidth(std::string_view text) const;
  // True when a font is set; latches an error otherwise. Inline: every text run asks.
  bool RequireFont() { return state_.font != nullptr || NoFont(); }
  // Shows `text` with its first glyph's origin at (x, baseline) in the text colour. With an
  // `actual_text` (UTF-8), copying and searching give that text instead of the glyphs shown: the
  // run is marked content (/Span) with that ActualText.
  void ShowText(double x, double baseline, std::string_view text,
                std::string_view actual_text = {});
  // Shows the pieces of one line drawn in several fonts, each in its own font, the whole as one
  // piece of marked content with `actual_text` when one is given (see ShowText).
  // `x` and `baseline` are the line's origin; each run lies at its offsets from it.
  void ShowRuns(double x, double baseline, const PlacedLine& line,
                std::string_view actual_text = {});

  // --- Paths and rectangles ----------------------------------------------------------------------
  // A subpath begins at the current point only when a segment is added, so a lone move leaves
  // nothing behind. Paths are kept apart from the page until stroked.
  void MoveTo(Point point);
  void LineTo(Point point);
  Point CurrentPoint() const { return path_.pen; }
  void Stroke();
  void Rect(double x, double y, double w, double h, RectStyle style);

  // --- Clipping ----------------------------------------------------------------------------------
  // See Document::BeginClip. Opening a page ends an open clip on the page before it.
  void BeginClip(double x, double y, double w, double h);
  void EndClip();

  // --- Images ------------------------------------------------------------------------------------
  // See Document::Image; each path is read and decoded once per document.
  void Image(const std::string& path, double x, double y, double w, double h,
             std::string_view type);
  // See Document::SetPictureReader.
  void SetPictureReader(PictureReader read) { read_picture_ = std::move(read); }
  // See Document::ImagePixelSize.
  base::Result<Size> ImagePixelSize(const std::string& path, std::string_view type);

  // --- Errors ------------------------------------------------------------------------------------
  bool Failed() const { return !error_.ok(); }
  const base::Status& Error() const { return error_; }
  void Fail(std::string message);
  // Latches `error` itself, keeping its kind; never throws when it is memory running out.
  void Fail(base::Status error);

  // --- Archival output ---------------------------------------------------------------------------
  // Makes the document a PDF/A-1b file titled `title`: pictures without transparency or CMYK,
  // metadata, output intent and file identifier (the cursor draws every text with a bundled face).
  // Before the first image.
  void SetArchival(std::string title);
  const std::optional<std::string>& ArchivalTitle() const { return archival_title_; }

  // --- Tagged output -----------------------------------------------------------------------------
  // Makes the document a tagged PDF/UA-1 file titled `title` in `language` (a BCP 47 tag): a
  // structure tree, every painting operator in tagged content or an artifact. Before anything is
  // painted; the pages opened so far are numbered for the tree.
  void SetTagged(std::string title, std::string language);
  bool Tagged() const { return tags_ != nullptr; }
  // The structure tree of a tagged document, else nullptr.
  tagging::StructureTree* Tags() { return tags_.get(); }
  // What content painted from now on belongs to (see tagging::MarkedContent).
  void SetMarkTarget(const tagging::Target& target) { marks_.SetTarget(target); }
  // Ends the open page's marked content and closes the structure tree; once, at save time.
  void FinishTagging();
  // Archival and tagged documents embed every font: all text is drawn with bundled faces.
  bool EmbedsAllFonts() const { return archival_title_.has_value() || tags_ != nullptr; }

  // --- Page count --------------------------------------------------------------------------------
  // Notes the page count's digits as used in every embedded face that shows `alias`, so that its
  // subset holds the glyphs the alias becomes at save time. Once the pages are complete.
  void AddAliasDigitsToFaces(std::string_view alias);

  // --- Output ------------------------------------------------------------------------------------
  base::Result<std::string> Serialize(const OutputOptions& options) const;
  // The same as a PdfFile that refers to the closed pages' compressed content where the writer
  // keeps it: valid while the writer lives and draws nothing more.
  base::Result<PdfFile> SerializeFile(const OutputOptions& options) const;
  // The uncompressed content stream of page `page` (1-based) as drawn so far.
  std::string PageContent(int page) const;

 private:
  // The current path: the operators of the subpaths and segments added since the last stroke.
  struct Path {
    std::string ops;
    bool has_segments = false;
    bool subpath_open = false;  // A segment may continue from `pen`.
    Point pen;
  };

  double PdfY(double y) const { return page_size_.height - y; }
  // The index in `images_` of the picture at `path`, read and decoded on first use.
  base::Result<size_t> CachedImage(const std::string& path, std::string_view type);
  // Compresses the open page, so that what is held grows with the compressed output.
  void ClosePage(Page& page);
  // Waits until every closed page is compressed, latching a failure; before reading them.
  void SettleClosedPages();
  // Gives the structure tree's full object streams to the pages' compressor.
  void CompressFullObjectStreams();
  // The embedded faces made so far.
  std::vector<const EmbeddedFaceFont*> Faces() const;
  // The forms `alias` takes in page text: escaped in literal strings, glyph codes of each face.
  std::vector<std::string> AliasForms(std::string_view alias) const;
  // The text of page `index` (0-based) in which `alias` can still be found: the open page, the tail
  // of a closed page, or the whole of a page closed under another alias.
  std::string TextAliasMayBeIn(size_t index, std::string_view alias) const;
  // `text` with the page count in place of `alias` in every form.
  std::string ReplaceAlias(std::string_view text, std::string_view alias) const;
  // The compressor whose level suits `content` (see kGlyphCodePageLevel).
  FlateCompressor& PageCompressor(std::string_view content) const;
  // `tail` as a content stream: compressed, or plain when that is smaller.
  bool CompressTail(std::string_view tail, ContentStream& out) const;
  // The final content streams of page `index` (0-based), compressed when `options` say so.
  bool PageStream(size_t index, const OutputOptions& options, PageStreams& out) const;
  // The open page to draw on, or nullptr (latching an error) before the first page.
  Page* DrawingPage() { return open_page_ != nullptr ? open_page_ : NoPageYet(); }
  // Before the bytes of a painting operator on `page`: the marked content it belongs to.
  void Mark(Page& page) {
    if (tags_) marks_.BeforePaint(page.content, *tags_);
  }
  // What RequireFont and DrawingPage do when they fail: latch the error, and give false or nullptr.
  bool NoFont();
  Page* NoPageYet();

  // While a clip is open: the state in force when it began, which its end restores in the page
  // (the page's selected font and fill colour included, as those are emitted only on change).
  struct OpenClip {
    GraphicsState state;
    const Font* page_font = nullptr;
    double page_font_size = 0;
    Rgb page_fill;
  };

  // Appends the string operands and show operators of `text` to `out`: one, or, when the text holds
  // the marker kept as given and is not page-count text, one for each piece cut inside the marker.
  void AppendShowOperands(std::string_view text, std::string& out);

  Size page_size_;
  std::string alias_;
  std::string marker_kept_as_given_;
  bool page_count_text_ = false;
  size_t first_closed_under_alias_ = 0;
  // Reused for every page; mutable because saving (a const step) compresses the last page too.
  mutable FlateCompressor page_compressor_;
  mutable FlateCompressor glyph_code_page_compressor_;
  GraphicsState state_;
  std::optional<OpenClip> clip_;
  // A deque, so that a page stays where it is while its compressed bytes are being written to it.
  std::deque<Page> pages_;
  // The last of pages_ once there is one, kept at hand for every operator; a deque's elements stay
  // where they are as pages are added.
  Page* open_page_ = nullptr;
  // Holds no text. Between pages it keeps the buffer (and its room) that every page is drawn into,
  // so the buffer stays with the drawing thread while the compressor reads a copy.
  std::string drawing_buffer_;
  Path path_;
  TextRuns text_runs_;
  FontSet fonts_;
  std::vector<const Font*> used_fonts_;  // In order of first use on a page.
  std::vector<ImageObject> images_;
  std::unordered_map<std::string, size_t> image_by_path_;
  PictureReader read_picture_;
  base::Status error_;
  std::optional<std::string> archival_title_;
  // Tagged output: the structure tree (null when untagged), the marking of the open page, the
  // title and language.
  std::unique_ptr<tagging::StructureTree> tags_;
  tagging::MarkedContent marks_;
  std::string tagged_title_;
  std::string language_;
  // Compresses closed pages into `pages_`; after it, so that it stops (and its thread is joined)
  // before the pages go. Const methods wait on it too, as saving is a const step.
  std::unique_ptr<pdf::PageCompressor> closed_pages_;
};

}  // namespace pdf
