// zlib (Flate) compression of stream data, reusing one compressor across many streams.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <zlib.h>

namespace pdf {

// Compresses one stream (or one piece of a stream) at a time; the zlib state and the output buffer
// are allocated once and reused, which matters for documents with thousands of pages.
class FlateCompressor {
 public:
  enum class Framing { kZlib, kRaw };  // kRaw: deflate blocks only, no header or checksum.
  explicit FlateCompressor(int level = Z_DEFAULT_COMPRESSION, Framing framing = Framing::kZlib);
  ~FlateCompressor();
  FlateCompressor(const FlateCompressor&) = delete;
  FlateCompressor& operator=(const FlateCompressor&) = delete;

  // The complete stream of `data`, valid until the next call; false only if zlib fails.
  bool Compress(std::string_view data, std::string_view& compressed);
  // The opening piece of a stream: `data` compressed up to a full flush, so that a piece compressed
  // later on its own (raw framing, Z_FINISH) may follow it; no checksum is written.
  bool CompressOpening(std::string_view data, std::string_view& compressed);

 private:
  bool Run(std::string_view data, int flush, std::string_view& compressed);

  z_stream stream_{};
  bool ready_ = false;
  std::unique_ptr<Bytef[]> buffer_;
  size_t capacity_ = 0;
};

// A zlib stream in two pieces: the opening, compressed when its page closed, and a short tail kept
// as text until its final bytes are known (the page count). Join() makes the whole stream.
struct SplitStream {
  std::string opening;        // From CompressOpening: zlib header and flushed blocks.
  uint32_t opening_adler = 1;  // Adler-32 of the opening's text.
  size_t opening_size = 0;     // Bytes of text in the opening.
  std::string tail;            // Uncompressed.
};

// Appends to `out` the zlib stream of the opening's text followed by `tail`, compressed by `raw`
// (a compressor with raw framing). False only if zlib fails.
bool JoinSplitStream(const SplitStream& split, std::string_view tail, FlateCompressor& raw,
                     std::string& out);

// The text of a complete zlib stream, or false when it is damaged.
bool Inflate(std::string_view compressed, std::string& out);

}  // namespace pdf
