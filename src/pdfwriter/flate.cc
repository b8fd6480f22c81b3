#include "pdfwriter/flate.h"

namespace pdf {

FlateCompressor::FlateCompressor(int level) {
  ready_ = deflateInit(&stream_, level) == Z_OK;
}

FlateCompressor::~FlateCompressor() {
  if (ready_) deflateEnd(&stream_);
}

bool FlateCompressor::Compress(std::string_view data, std::string_view& compressed) {
  if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
  const size_t bound = deflateBound(&stream_, static_cast<uLong>(data.size()));
  if (bound > capacity_) {
    // Uninitialised on purpose: zeroing a buffer zlib overwrites would cost as much as copying it.
    buffer_.reset(new Bytef[bound]);
    capacity_ = bound;
  }
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream_.avail_in = static_cast<uInt>(data.size());
  stream_.next_out = buffer_.get();
  stream_.avail_out = static_cast<uInt>(bound);
  // deflateBound guarantees room for everything in one call.
  if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return false;
  compressed = std::string_view(reinterpret_cast<const char*>(buffer_.get()), stream_.total_out);
  return true;
}

}  // namespace pdf
