// Pages compressed as they close, and their content streams at save time with the page count put
// in place of the alias.
#include <utility>

#include "pdfwriter/page_writer.h"

namespace pdf {
namespace {

// Where the kept tail of a page begins: the start of the line holding the first occurrence of the
// alias's escaped text, or npos when there is none. Every operator ends its own line, so the tail
// is whole operators and the alias is replaced in it exactly as in the whole page.
size_t TailStart(std::string_view content, std::string_view alias) {
  if (alias.empty()) return std::string_view::npos;
  std::string escaped;
  AppendEscaped(escaped, alias);
  const size_t hit = content.find(escaped);
  if (hit == std::string_view::npos) return hit;
  const size_t line_feed = content.rfind('\n', hit);
  return line_feed == std::string_view::npos ? 0 : line_feed + 1;
}

}  // namespace

void PageWriter::ClosePage(Page& page) {
  if (Failed()) return;
  const std::string_view content = page.content;
  const size_t tail_start = TailStart(content, alias_);
  std::string_view compressed;
  SplitStream& closed = page.closed;
  if (tail_start == std::string_view::npos) {
    if (!page_compressor_.Compress(content, compressed)) return Fail("compressing a page failed");
    page.complete = true;
  } else {
    const std::string_view opening = content.substr(0, tail_start);
    if (!page_compressor_.CompressOpening(opening, compressed)) {
      return Fail("compressing a page failed");
    }
    closed.opening_adler = static_cast<uint32_t>(
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(opening.data()),
                static_cast<uInt>(opening.size())));
    closed.opening_size = opening.size();
    closed.tail = std::string(content.substr(tail_start));
  }
  closed.opening = std::string(compressed);
  page.is_closed = true;
  std::string().swap(page.content);  // Give the memory back, not just the length.
}

std::string PageWriter::PageContent(int page) const {
  if (page < 1 || page > PageCount()) return {};
  const Page& held = pages_[page - 1];
  if (!held.is_closed) return held.content;
  std::string stream;
  if (held.complete) {
    stream = held.closed.opening;
  } else {
    FlateCompressor raw(kPageLevel, FlateCompressor::Framing::kRaw);
    if (!JoinSplitStream(held.closed, held.closed.tail, raw, stream)) return {};
  }
  std::string content;
  if (!Inflate(stream, content)) return {};
  return content;
}

bool PageWriter::PageStream(size_t index, const OutputOptions& options, std::string& out) const {
  const Page& page = pages_[index];
  const std::string page_count = std::to_string(pages_.size());
  const std::string_view alias = options.page_count_alias;
  auto replaced = [&](std::string_view text) {
    std::string result;
    if (alias.empty()) return std::string(text);
    ReplaceInStrings(text, alias, page_count, result);
    return result;
  };
  const bool split_as_saved =
      page.is_closed && alias == alias_ && index >= first_closed_under_alias_;
  if (options.compress && split_as_saved && page.complete) {
    out.append(page.closed.opening);
    return true;
  }
  if (options.compress && split_as_saved) {
    return JoinSplitStream(page.closed, replaced(page.closed.tail), tail_compressor_, out);
  }
  // The open last page, uncompressed output, or a page closed under another alias.
  const std::string content = replaced(PageContent(static_cast<int>(index) + 1));
  if (!options.compress) {
    out.append(content);
    return true;
  }
  std::string_view compressed;
  if (!page_compressor_.Compress(content, compressed)) return false;
  out.append(compressed);
  return true;
}

}  // namespace pdf
