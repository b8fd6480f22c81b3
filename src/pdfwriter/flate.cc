#include "pdfwriter/flate.h"

namespace pdf {

FlateCompressor::FlateCompressor(int level, Framing framing) {
  const int window_bits = framing == Framing::kRaw ? -15 : 15;
  ready_ = deflateInit2(&stream_, level, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

FlateCompressor::~FlateCompressor() {
  if (ready_) deflateEnd(&stream_);
}

bool FlateCompressor::Compress(std::string_view data, std::string_view& compressed) {
  return Run(data, Z_FINISH, compressed);
}

bool FlateCompressor::CompressOpening(std::string_view data, std::string_view& compressed) {
  return Run(data, Z_FULL_FLUSH, compressed);
}

bool FlateCompressor::Run(std::string_view data, int flush, std::string_view& compressed) {
  if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
  // Room for a flush marker beyond the bound of a finished stream.
  const size_t bound = deflateBound(&stream_, static_cast<uLong>(data.size())) + 16;
  if (bound > capacity_) {
    // Uninitialised on purpose: zeroing a buffer zlib overwrites would cost as much as copying it.
    buffer_.reset(new Bytef[bound]);
    capacity_ = bound;
  }
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream_.avail_in = static_cast<uInt>(data.size());
  stream_.next_out = buffer_.get();
  stream_.avail_out = static_cast<uInt>(bound);
  // The bound guarantees room for everything in one call.
  const int result = deflate(&stream_, flush);
  if (flush == Z_FINISH ? result != Z_STREAM_END : (result != Z_OK || stream_.avail_in != 0)) {
    return false;
  }
  compressed = std::string_view(reinterpret_cast<const char*>(buffer_.get()), stream_.total_out);
  return true;
}

bool JoinSplitStream(const SplitStream& split, std::string_view tail, FlateCompressor& raw,
                     std::string& out) {
  std::string_view blocks;
  if (!raw.Compress(tail, blocks)) return false;
  const uLong tail_adler =
      adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(tail.data()),
              static_cast<uInt>(tail.size()));
  const uLong adler = adler32_combine(split.opening_adler, tail_adler,
                                      static_cast<z_off_t>(tail.size()));
  out.append(split.opening).append(blocks);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(adler >> shift));
  return true;
}

bool Inflate(std::string_view compressed, std::string& out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  char chunk[16384];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

}  // namespace pdf
