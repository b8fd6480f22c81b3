#include "pdfwriter/compression/window_inflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace pdf {
namespace {

constexpr size_t kWindowSize = 64 * 1024;

// zlib's inflate state, released however inflating ends.
class InflateStream {
 public:
  // zlib's own Adler-32 is a plain loop, which took a fifth of a typical report's run: the
  // checksum is left to libdeflate's vectorised one (see InflateInPieces).
  InflateStream() {
    made_ = inflateInit(&stream_) == Z_OK;
    ready_ = made_ && inflateValidate(&stream_, 0) == Z_OK;
  }
  ~InflateStream() {
    if (made_) inflateEnd(&stream_);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  bool ready() const { return ready_; }
  z_stream& get() { return stream_; }

 private:
  z_stream stream_{};
  bool made_ = false;
  bool ready_ = false;
};

// The big-endian checksum at `at`.
uint32_t ChecksumAt(std::string_view data, size_t at) {
  uint32_t value = 0;
  for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(data[i]);
  return value;
}

}  // namespace

bool InflateInPieces(std::string_view data, InflateSink& sink) {
  InflateStream inflater;
  if (!inflater.ready()) return false;
  z_stream& stream = inflater.get();
  const auto window = std::make_unique<unsigned char[]>(kWindowSize);
  uint32_t adler = 1;  // Adler-32 of nothing.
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
    adler = libdeflate_adler32(adler, window.get(), produced);
    if (produced > 0 &&
        !sink.Take(std::string_view(reinterpret_cast<const char*>(window.get()), produced))) {
      return false;
    }
    if (result == Z_STREAM_END) {
      // zlib has read the checksum that ends the stream, without comparing it.
      const size_t read = data.size() - unfed - stream.avail_in;
      return stream.avail_in == 0 && unfed == 0 && read >= 4 && ChecksumAt(data, read - 4) == adler;
    }
    // Z_BUF_ERROR: the input ended inside the stream. The others: damage, a preset dictionary, a
    // failed allocation.
    if (result != Z_OK) return false;
  }
}

}  // namespace pdf
