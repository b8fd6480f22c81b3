#include "pdfwriter/flate.h"

#include <libdeflate.h>
#include <zlib.h>

namespace pdf {

FlateCompressor::FlateCompressor(int level) : level_(level) {}

FlateCompressor::~FlateCompressor() {
  if (compressor_ != nullptr) libdeflate_free_compressor(compressor_);
}

bool FlateCompressor::Compress(std::string_view data, std::string_view& compressed) {
  // Made on first use: a report that never compresses a kind of stream does not pay for the
  // compressor's tables.
  if (compressor_ == nullptr) compressor_ = libdeflate_alloc_compressor(level_);
  if (compressor_ == nullptr) return false;
  const size_t bound = libdeflate_zlib_compress_bound(compressor_, data.size());
  if (bound > capacity_) {
    // Uninitialised on purpose: zeroing a buffer the compressor overwrites would cost as much as
    // copying it.
    buffer_.reset(new char[bound]);
    capacity_ = bound;
  }
  // Within the bound the compressor always succeeds; 0 means it did not.
  const size_t size =
      libdeflate_zlib_compress(compressor_, data.data(), data.size(), buffer_.get(), bound);
  if (size == 0) return false;
  compressed = std::string_view(buffer_.get(), size);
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
