// Pages compressed as they close, and their content streams at save time with the page count put
// in place of the alias: a page showing the alias is saved as two streams, the opening compressed
// as the page closed and the tail from the alias's line on.
#include <algorithm>
#include <functional>
#include <utility>

#include "pdfwriter/fonts/embedded_face_font.h"
#include "pdfwriter/output/hex_string_replace.h"
#include "pdfwriter/output/object_writer.h"
#include "pdfwriter/page/page_writer.h"

namespace pdf {
namespace {

// Where the kept tail of a page begins: the start of the line holding the first occurrence of any
// form of the alias, or npos when there is none. Every operator ends its own line, so the tail is
// whole operators and the alias is replaced in it exactly as in the whole page.
// Glyph codes are hexadecimal digits, so a plain search would stop at almost every byte of a page
// drawn in an embedded face; a skipping search passes over most of them.
size_t TailStart(std::string_view content, const std::vector<std::string>& forms) {
  size_t hit = std::string_view::npos;
  for (const std::string& form : forms) {
    if (form.empty()) continue;
    const auto found = std::search(content.begin(), content.end(),
                                   std::boyer_moore_horspool_searcher(form.begin(), form.end()));
    if (found != content.end()) hit = std::min(hit, static_cast<size_t>(found - content.begin()));
  }
  if (hit == std::string_view::npos) return hit;
  const size_t line_feed = content.rfind('\n', hit);
  return line_feed == std::string_view::npos ? 0 : line_feed + 1;
}

}  // namespace

std::vector<const EmbeddedFaceFont*> PageWriter::Faces() const {
  std::vector<const EmbeddedFaceFont*> faces;
  for (const auto& font : fonts_.All()) {
    if (const auto* face = dynamic_cast<const EmbeddedFaceFont*>(font.get())) faces.push_back(face);
  }
  return faces;
}

// Text in a standard font shows the alias escaped in a literal string; text in an embedded face
// shows its glyph codes in a hexadecimal string (a chance match elsewhere only lengthens the tail).
std::vector<std::string> PageWriter::AliasForms(std::string_view alias) const {
  std::vector<std::string> forms;
  if (alias.empty()) return forms;
  AppendEscaped(forms.emplace_back(), alias);
  for (const EmbeddedFaceFont* face : Faces()) forms.push_back(face->HexCodes(alias));
  return forms;
}

std::string PageWriter::ReplaceAlias(std::string_view text, std::string_view alias) const {
  if (alias.empty()) return std::string(text);
  const std::string page_count = std::to_string(pages_.size());
  std::string result;
  ReplaceInStrings(text, alias, page_count, result);
  std::string replaced;
  for (const EmbeddedFaceFont* face : Faces()) {
    replaced.clear();
    ReplaceInHexStrings(result, face->HexCodes(alias), face->HexCodes(page_count), replaced);
    result.swap(replaced);
  }
  return result;
}

std::string PageWriter::TextAliasMayBeIn(size_t index, std::string_view alias) const {
  const Page& page = pages_[index];
  if (!page.is_closed) return page.content;
  const bool split_as_saved = alias == alias_ && index >= first_closed_under_alias_;
  if (!split_as_saved) return PageContent(static_cast<int>(index) + 1);
  return page.complete ? std::string() : page.closed.tail;
}

void PageWriter::AddAliasDigitsToFaces(std::string_view alias) {
  SettleClosedPages();
  if (alias.empty() || Failed()) return;
  const std::string page_count = std::to_string(pages_.size());
  std::string scratch;
  for (const auto& font : fonts_.All()) {
    auto* face = dynamic_cast<EmbeddedFaceFont*>(font.get());
    if (face == nullptr) continue;
    const std::string marker = face->HexCodes(alias);
    int shown = 0;
    for (size_t i = 0; i < pages_.size() && shown == 0; ++i) {
      scratch.clear();
      shown = ReplaceInHexStrings(TextAliasMayBeIn(i, alias), marker, marker, scratch);
    }
    // The digits join the subset only when they are drawn.
    if (shown > 0) face->AppendShowOperand(page_count, scratch);
  }
}

FlateCompressor& PageWriter::PageCompressor(std::string_view content) const {
  return ShowsGlyphCodes(content) ? glyph_code_page_compressor_ : page_compressor_;
}

void PageWriter::ClosePage(Page& page) {
  if (Failed()) return;
  size_t tail_start = std::string_view::npos;
  if (page.alias_from != std::string::npos) {
    const size_t in_rest =
        TailStart(std::string_view(page.content).substr(page.alias_from), AliasForms(alias_));
    if (in_rest != std::string_view::npos) tail_start = page.alias_from + in_rest;
  }
  std::string_view opening = page.content;
  ClosedPage& closed = page.closed;
  page.complete = tail_start == std::string_view::npos;
  if (!page.complete) {
    closed.tail = opening.substr(tail_start);
    opening = opening.substr(0, tail_start);
  }
  closed.opening_size = opening.size();
  page.is_closed = true;
  closed_pages_->Submit(opening, &closed.opening);
  // The buffer, with the room this page needed, is drawn into again by the next page.
  drawing_buffer_.swap(page.content);
  drawing_buffer_.clear();
}

void PageWriter::SettleClosedPages() {
  if (!closed_pages_->Finish()) Fail(kPageCompressionFailed);
}

std::string PageWriter::PageContent(int page) const {
  if (page < 1 || page > PageCount()) return {};
  const Page& held = pages_[page - 1];
  if (!held.is_closed) return held.content;
  if (!closed_pages_->Finish()) return {};
  std::string content;
  if (!Inflate(held.closed.opening, content)) return {};
  return content.append(held.closed.tail);
}

bool PageWriter::CompressTail(std::string_view tail, ContentStream& out) const {
  std::string_view compressed;
  if (!PageCompressor(tail).Compress(tail, compressed)) return false;
  // A footer's few operators barely compress, and the filter entry costs bytes of its own.
  out.flate = compressed.size() + kFlateFilterEntry.size() < tail.size();
  out.Own(out.flate ? compressed : tail);
  return true;
}

bool PageWriter::PageStream(size_t index, const OutputOptions& options, PageStreams& out) const {
  const Page& page = pages_[index];
  const std::string_view alias = options.page_count_alias;
  const bool split_as_saved =
      page.is_closed && alias == alias_ && index >= first_closed_under_alias_;
  if (options.compress && split_as_saved) {
    const ClosedPage& closed = page.closed;
    if (page.complete) {
      out.first.Keep(closed.opening);
      out.first.flate = true;
      return true;
    }
    const std::string tail = ReplaceAlias(closed.tail, alias);
    if (closed.opening_size == 0) return CompressTail(tail, out.first);
    out.first.Keep(closed.opening);
    out.first.flate = true;
    out.has_second = true;
    return CompressTail(tail, out.second);
  }
  // The open last page, uncompressed output, or a page closed under another alias.
  const std::string content = ReplaceAlias(PageContent(static_cast<int>(index) + 1), alias);
  out.first.flate = options.compress;
  if (!options.compress) {
    out.first.Own(content);
    return true;
  }
  std::string_view compressed;
  if (!PageCompressor(content).Compress(content, compressed)) return false;
  out.first.Own(compressed);
  return true;
}

}  // namespace pdf
