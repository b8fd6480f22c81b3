#include "pdfwriter/compression/window_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace pdf {
namespace {

constexpr size_t kWindowSize = 64 * 1024;

// zlib's inflate state, released however inflating ends.
class InflateStream {
 public:
  InflateStream() { ready_ = inflateInit(&stream_) == Z_OK; }
  ~InflateStream() {
    if (ready_) inflateEnd(&stream_);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  bool ready() const { return ready_; }
  z_stream& get() { return stream_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

bool InflateInPieces(std::string_view data, InflateSink& sink) {
  InflateStream inflater;
  if (!inflater.ready()) return false;
  z_stream& stream = inflater.get();
  const auto window = std::make_unique<unsigned char[]>(kWindowSize);
  // zlib counts input in `uInt`: a larger input is fed in parts.
  size_t unfed = data.size();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  for (;;) {
    if (stream.avail_in == 0 && unfed > 0) {
      stream.avail_in = static_cast<uInt>(std::min<size_t>(unfed, UINT_MAX));
      unfed -= stream.avail_in;
    }
    stream.next_out = window.get();
    stream.avail_out = kWindowSize;
    const int result = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = kWindowSize - stream.avail_out;
    if (produced > 0 &&
        !sink.Take(std::string_view(reinterpret_cast<const char*>(window.get()), produced))) {
      return false;
    }
    if (result == Z_STREAM_END) return stream.avail_in == 0 && unfed == 0;
    // Z_BUF_ERROR: the input ended inside the stream. The others: damage, a preset dictionary, a
    // failed allocation.
    if (result != Z_OK) return false;
  }
}

}  // namespace pdf
