// Checking a zlib stream without holding what it inflates to: zlib inflates into a fixed 32 KiB
// window whose contents are handed on piece by piece, so that checking a picture's data costs no
// memory in proportion to the picture.
#pragma once

#include <string_view>

namespace pdf {

// Receives a stream's output in order; returning false stops inflating (the stream then counts as
// rejected).
class InflateSink {
 public:
  virtual ~InflateSink() = default;
  virtual bool Take(std::string_view piece) = 0;
};

// Whether `data` is exactly one zlib stream, as zlib judges it (a valid header without a preset
// dictionary, valid deflate blocks, the Adler-32 checksum of the output, which libdeflate computes)
// with nothing after it.
// The output goes to `sink`, at most 32 KiB at a time.
bool InflateInPieces(std::string_view data, InflateSink& sink);

}  // namespace pdf
