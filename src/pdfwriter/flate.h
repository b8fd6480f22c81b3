// zlib (Flate) compression of stream data, reusing one compressor across many streams.
#pragma once

#include <memory>
#include <string_view>

#include <zlib.h>

namespace pdf {

// Compresses one stream at a time; the zlib state and the output buffer are allocated once and
// reused, which matters for documents with thousands of pages.
class FlateCompressor {
 public:
  explicit FlateCompressor(int level = Z_DEFAULT_COMPRESSION);
  ~FlateCompressor();
  FlateCompressor(const FlateCompressor&) = delete;
  FlateCompressor& operator=(const FlateCompressor&) = delete;

  // The zlib stream of `data`, valid until the next call; false only if zlib fails.
  bool Compress(std::string_view data, std::string_view& compressed);

 private:
  z_stream stream_{};
  bool ready_ = false;
  std::unique_ptr<Bytef[]> buffer_;
  size_t capacity_ = 0;
};

}  // namespace pdf
