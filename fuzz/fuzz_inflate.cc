// The window inflater against a one-shot zlib loop: the same verdict and, when both accept, the same
// output. The input is taken as deflate data behind a zlib header, so that runs reach the blocks.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "pdfwriter/compression/window_inflate.h"

namespace {

class Collect : public pdf::InflateSink {
 public:
  bool Take(std::string_view piece) override {
    text.append(piece);
    return text.size() <= kLimit;
  }
  static constexpr size_t kLimit = 8 << 20;
  std::string text;
};

// zlib's output, or false when it refuses the stream or it inflates to more than the limit.
bool ZlibInflate(const std::string& stream, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  unsigned char chunk[65536];
  int result = Z_OK;
  while (result == Z_OK && out.size() <= Collect::kLimit) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(reinterpret_cast<char*>(chunk), sizeof chunk - z.avail_out);
    if (result == Z_BUF_ERROR) break;
  }
  inflateEnd(&z);
  return result == Z_STREAM_END && z.avail_in == 0 && out.size() <= Collect::kLimit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stream = std::string("\x78\x9c", 2) + std::string(reinterpret_cast<const char*>(data), size);
  std::string expected;
  const bool zlib = ZlibInflate(stream, expected);
  Collect sink;
  const bool ours = pdf::InflateInPieces(stream, sink);
  if (ours != zlib || (ours && sink.text != expected)) abort();
  return 0;
}
