#include "pdfwriter/flate.h"

namespace pdf {

FlateCompressor::FlateCompressor(int level) {
  ready_ = deflateInit(&stream_, level) == Z_OK;
}

FlateCompressor::~FlateCompressor() {
  if (ready_) deflateEnd(&stream_);
}

bool FlateCompressor::Compress(std::string_view data, std::string& out) {
  if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
  out.resize(deflateBound(&stream_, static_cast<uLong>(data.size())));
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream_.avail_in = static_cast<uInt>(data.size());
  stream_.next_out = reinterpret_cast<Bytef*>(out.data());
  stream_.avail_out = static_cast<uInt>(out.size());
  // deflateBound guarantees room for everything in one call.
  if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return false;
  out.resize(stream_.total_out);
  return true;
}

}  // namespace pdf
