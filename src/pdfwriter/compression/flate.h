// Flate compression of stream data (libdeflate, zlib framing), reusing one compressor across many
// streams, and inflating it again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace pdf {

// Compression levels (libdeflate's scale, 1 to 12) for each kind of stream, chosen with
// bench/deflate_bench on report files against zlib, which wrote pages at level 1 and the rest at 6.
// Page content is mostly repetitive text operators, and compressing it is most of the cost of
// saving a long document: the fastest level, 2% smaller than zlib's and twice as fast.
inline constexpr int kPageLevel = 1;
// Pages showing text as hexadecimal glyph codes (embedded faces) come out 11% larger than zlib's at
// level 1; level 2 makes them 6% smaller than zlib's, still faster.
inline constexpr int kGlyphCodePageLevel = 2;
// Whether a page needs kGlyphCodePageLevel: it holds a hexadecimal string, a "<" and a digit. A
// tagged page's marked-content properties ("<</MCID 3>>") are no such string; a "<" before a digit
// in a literal string only picks the other level.
inline bool ShowsGlyphCodes(std::string_view content) {
  for (size_t at = content.find('<'); at != std::string_view::npos && at + 1 < content.size();
       at = content.find('<', at + 1)) {
    const char next = content[at + 1];
    if ((next >= '0' && next <= '9') || (next >= 'A' && next <= 'F')) return true;
  }
  return false;
}
// Picture samples: level 7 matches zlib's size over the logos measured (within 2% either way on
// each) in two thirds of its time; level 8 would be 8% smaller but slower than zlib.
inline constexpr int kImageLevel = 7;
// Font programs, ToUnicode maps and the colour profile: smaller than zlib's in half its time.
inline constexpr int kDefaultLevel = 6;

// Compresses one whole stream at a time into a zlib stream; the compressor and the output buffer
// are allocated on first use and reused, which matters for documents with thousands of pages.
// Holds no state shared with other instances, so each thread may use its own.
class FlateCompressor {
 public:
  explicit FlateCompressor(int level = kDefaultLevel);
  ~FlateCompressor();
  FlateCompressor(const FlateCompressor&) = delete;
  FlateCompressor& operator=(const FlateCompressor&) = delete;

  // The zlib stream of `data`, valid until the next call; false only when the data does not fit
  // the bound. Memory running out, for the compressor or its buffer, throws std::bad_alloc.
  bool Compress(std::string_view data, std::string_view& compressed);

 private:
  int level_;
  libdeflate_compressor* compressor_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
};

// The text of a complete zlib stream (appended to `out`), or false when it is damaged.
bool Inflate(std::string_view compressed, std::string& out);

}  // namespace pdf
