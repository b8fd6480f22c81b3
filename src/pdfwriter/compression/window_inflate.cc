#include "pdfwriter/compression/window_inflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace pdf {
namespace {

// The largest window a zlib stream may use; inflateBack() writes straight into it and hands each
// full window on, so no byte of the output is copied on the way.
constexpr int kWindowBits = 15;
constexpr size_t kWindowSize = size_t{1} << kWindowBits;

// zlib's callback inflater and its window, released however inflating ends.
class BackInflater {
 public:
  BackInflater() : window_(std::make_unique<unsigned char[]>(kWindowSize)) {
    made_ = inflateBackInit(&stream_, kWindowBits, window_.get()) == Z_OK;
  }
  ~BackInflater() {
    if (made_) inflateBackEnd(&stream_);
  }
  BackInflater(const BackInflater&) = delete;
  BackInflater& operator=(const BackInflater&) = delete;

  bool ready() const { return made_; }
  z_stream& get() { return stream_; }

 private:
  std::unique_ptr<unsigned char[]> window_;
  z_stream stream_{};
  bool made_ = false;
};

// Feeds the input to zlib, in parts where it is larger than zlib counts (`unsigned`).
struct Input {
  const unsigned char* next;
  size_t left;
};

unsigned FeedInput(void* descriptor, z_const unsigned char** buffer) {
  Input& input = *static_cast<Input*>(descriptor);
  const unsigned part = static_cast<unsigned>(std::min<size_t>(input.left, UINT_MAX));
  *buffer = const_cast<unsigned char*>(input.next);
  input.next += part;
  input.left -= part;
  return part;  // 0: the input has ended.
}

// Takes each full window: its checksum, then the sink.
struct Output {
  InflateSink& sink;
  uint32_t adler;
};

int TakeOutput(void* descriptor, unsigned char* piece, unsigned size) {
  Output& output = *static_cast<Output*>(descriptor);
  output.adler = libdeflate_adler32(output.adler, piece, size);
  return output.sink.Take(std::string_view(reinterpret_cast<const char*>(piece), size)) ? 0 : 1;
}

// The two header bytes, judged as inflate() judges them: the check bits, deflate, a window of at
// most 32 KiB and no preset dictionary. (inflate() lets a stream reach back 32 KiB whatever window
// its header names, and so does the 32 KiB window here.)
bool GoodHeader(unsigned char method_and_window, unsigned char flags) {
  return (method_and_window * 256 + flags) % 31 == 0 && (method_and_window & 0x0f) == Z_DEFLATED &&
         (method_and_window >> 4) + 8 <= kWindowBits && (flags & 0x20) == 0;
}

uint32_t BigEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

// inflate() would copy every window of output into a window of its own to keep the history, and
// adds a plain-loop checksum: for a logo those copies and that loop cost as much as inflating. The
// callback inflater keeps its history in the window it writes to, and the checksum is libdeflate's
// vectorised one. zlib's framing (two header bytes, the checksum after the deflate data) is read
// here, with the same rules as inflate().
bool InflateInPieces(std::string_view data, InflateSink& sink) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  if (data.size() < 2 || !GoodHeader(bytes[0], bytes[1])) return false;
  BackInflater inflater;
  if (!inflater.ready()) return false;
  z_stream& stream = inflater.get();
  Input input{bytes + 2, data.size() - 2};
  Output output{sink, 1};  // 1: the Adler-32 of nothing.
  stream.next_in = Z_NULL;  // Input comes from FeedInput.
  stream.avail_in = 0;
  // Z_BUF_ERROR: the input ended inside the stream, or the sink refused a piece. The others:
  // damage or a failed allocation.
  if (inflateBack(&stream, FeedInput, &input, TakeOutput, &output) != Z_STREAM_END) return false;
  // The deflate data has ended: exactly the checksum must follow it, and nothing after it. What
  // zlib has not used of its last part lies right before what it was not yet fed.
  const unsigned char* rest = input.next - stream.avail_in;
  return stream.avail_in + input.left == 4 && BigEndian32(rest) == output.adler;
}

}  // namespace pdf
