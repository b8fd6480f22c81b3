#include "pdfwriter/images/png_passthrough.h"

#include <libdeflate.h>

#include <cstdint>
#include <string>

#include "base/hex.h"
#include "pdfwriter/images/image_decoder.h"
#include "pdfwriter/compression/window_inflate.h"

namespace pdf {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

uint32_t BigEndian(std::string_view bytes, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
  return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
}

struct Header {
  uint32_t width = 0, height = 0;
  int depth = 0, color_type = 0, interlace = 0;
};

// Samples of one pixel, for the colour types that may pass: grey 0, RGB 2, palette 3.
int Colors(int color_type) { return color_type == 2 ? 3 : 1; }

bool Passable(const Header& h) {
  if (h.interlace != 0 || h.width == 0 || h.height == 0) return false;
  if (static_cast<long long>(h.width) * h.height > kMaxPicturePixels) return false;
  const bool small_depth = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
  return (h.color_type == 2 && h.depth == 8) || ((h.color_type == 0 || h.color_type == 3) && small_depth);
}

// The last of the five filter types a PNG row may start with (None, Sub, Up, Average, Paeth).
constexpr unsigned char kPaethFilter = 4;

// Follows the rows a stream inflates to: stops it once it is longer than `rows` rows of `stride`
// bytes (a filter byte and the samples), or when a row names a filter type PNG does not have, which
// a viewer's predictor would stumble over where the decoder refuses the file.
class RowCheck : public InflateSink {
 public:
  RowCheck(size_t rows, size_t stride) : expected_(rows * stride), stride_(stride) {}
  bool Take(std::string_view piece) override {
    const size_t end = total_ + piece.size();
    if (end > expected_) return false;
    for (; next_row_ < end; next_row_ += stride_) {
      if (static_cast<unsigned char>(piece[next_row_ - total_]) > kPaethFilter) return false;
    }
    total_ = end;
    return true;
  }
  bool Complete() const { return total_ == expected_; }

 private:
  size_t expected_;
  size_t stride_;
  size_t total_ = 0;
  size_t next_row_ = 0;  // Where the next row's filter byte lies in the whole output.
};

// Whether `data` is one zlib stream, and nothing after it, of exactly `rows` rows of `stride` bytes
// that each start with a known filter type, with a matching checksum. Inflated through a small
// window: filling a buffer as large as the picture would cost more in fresh memory than inflating
// does.
bool InflatesToRows(std::string_view data, size_t rows, size_t stride) {
  RowCheck check(rows, stride);
  return InflateInPieces(data, check) && check.Complete();
}

}  // namespace

std::optional<ImageObject> PassPngThrough(std::string_view bytes) {
  if (bytes.substr(0, 8) != kSignature) return std::nullopt;
  Header header;
  std::string data;
  std::string_view palette;
  bool seen_header = false;
  for (size_t at = 8;;) {
    if (bytes.size() - at < 12) return std::nullopt;
    const uint32_t length = BigEndian(bytes, at);
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view body = bytes.substr(at + 8, length);
    const uint32_t crc = libdeflate_crc32(0, type.data(), 4 + size_t{length});
    if (crc != BigEndian(bytes, at + 8 + length)) return std::nullopt;
    at += 12 + length;
    if (!seen_header) {
      if (type != "IHDR" || length != 13) return std::nullopt;
      header = Header{BigEndian(body, 0), BigEndian(body, 4), static_cast<unsigned char>(body[8]),
                      static_cast<unsigned char>(body[9]), static_cast<unsigned char>(body[12])};
      if (!Passable(header) || body[10] != 0 || body[11] != 0) return std::nullopt;
      seen_header = true;
    } else if (type == "IDAT") {
      data.append(body);
    } else if (type == "PLTE") {
      palette = body;
    } else if (type == "tRNS") {
      return std::nullopt;  // Transparency needs a soft mask, which only decoding gives.
    } else if (type == "IEND") {
      break;
    }
  }
  const int colors = Colors(header.color_type);
  const size_t row_bytes = (static_cast<size_t>(header.width) * colors * header.depth + 7) / 8;
  if (!InflatesToRows(data, header.height, row_bytes + 1)) return std::nullopt;
  if (header.color_type == 3 && (palette.empty() || palette.size() % 3 != 0 ||
                                 palette.size() / 3 > (1u << header.depth))) {
    return std::nullopt;
  }

  ImageObject image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.bits = header.depth;
  image.color_space = colors == 3 ? ColorSpace::kRGB : ColorSpace::kGray;
  image.data = std::move(data);
  image.decode_parms = "<< /Predictor 15 /Colors " + std::to_string(colors) +
                       " /BitsPerComponent " + std::to_string(header.depth) + " /Columns " +
                       std::to_string(header.width) + " >>";
  if (header.color_type == 3) {
    image.indexed = "[/Indexed /DeviceRGB " + std::to_string(palette.size() / 3 - 1) + " <";
    base::AppendHexBytes(image.indexed, palette);
    image.indexed += ">]";
  }
  return image;
}

}  // namespace pdf
