// Checking a zlib stream without holding what it inflates to: the output passes through a 64 KiB
// window and is handed on piece by piece, so that checking a picture's data costs no memory in
// proportion to the picture.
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

// Whether `data` is exactly one zlib stream: a valid header without a preset dictionary, valid
// deflate blocks, the Adler-32 checksum of the output, and nothing after it. The rules are zlib's
// (distances within the output so far, complete codes except a lone one-bit code, an end-of-block
// code in every dynamic block). The output goes to `sink`.
bool InflateInPieces(std::string_view data, InflateSink& sink);

}  // namespace pdf
