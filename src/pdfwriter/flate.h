// zlib (Flate) compression of stream data, reusing one compressor across many streams.
#pragma once

#include <string>
#include <string_view>

#include <zlib.h>

namespace pdf {

// Compresses one stream at a time; the zlib state is allocated once and reset between streams,
// which matters for documents with thousands of pages.
class FlateCompressor {
 public:
  explicit FlateCompressor(int level = Z_DEFAULT_COMPRESSION);
  ~FlateCompressor();
  FlateCompressor(const FlateCompressor&) = delete;
  FlateCompressor& operator=(const FlateCompressor&) = delete;

  // Replaces `out` with the zlib stream of `data`. Returns false only if zlib fails.
  bool Compress(std::string_view data, std::string& out);

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace pdf
