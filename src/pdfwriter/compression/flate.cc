#include "pdfwriter/compression/flate.h"

#include <libdeflate.h>

#include <new>

#include "pdfwriter/compression/window_inflate.h"

namespace pdf {

FlateCompressor::FlateCompressor(int level) : level_(level) {}

FlateCompressor::~FlateCompressor() {
  if (compressor_ != nullptr) libdeflate_free_compressor(compressor_);
}

bool FlateCompressor::Compress(std::string_view data, std::string_view& compressed) {
  // Made on first use: a report that never compresses a kind of stream does not pay for the
  // compressor's tables.
  if (compressor_ == nullptr) compressor_ = libdeflate_alloc_compressor(level_);
  // Its tables are the only thing the compressor allocates: no compressor is memory running out,
  // which reaches the caller as from any allocation of its own.
  if (compressor_ == nullptr) throw std::bad_alloc();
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

namespace {

// Appends a stream's output to a string.
class AppendTo : public InflateSink {
 public:
  explicit AppendTo(std::string& out) : out_(out) {}
  bool Take(std::string_view piece) override {
    out_.append(piece);
    return true;
  }

 private:
  std::string& out_;
};

}  // namespace

bool Inflate(std::string_view compressed, std::string& out) {
  AppendTo sink(out);
  return InflateInPieces(compressed, sink);
}

}  // namespace pdf
