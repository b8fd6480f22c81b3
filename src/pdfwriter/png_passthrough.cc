#include "pdfwriter/png_passthrough.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "pdfwriter/image_decoder.h"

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

// Whether `data` is one zlib stream of exactly `expected` bytes, inflated in pieces (for sizes
// above kWholeBufferCheckCap); the output is thrown away.
bool StreamInflatesTo(std::string_view data, size_t expected) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  unsigned char sink[32768];
  int result = Z_OK;
  size_t total = 0;
  while (result == Z_OK && total <= expected) {
    stream.next_out = sink;
    stream.avail_out = sizeof sink;
    result = inflate(&stream, Z_NO_FLUSH);
    total += sizeof sink - stream.avail_out;
    if (result == Z_BUF_ERROR) break;
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END && total == expected && stream.avail_in == 0;
}

// Up to this size the data is inflated whole into one buffer (libdeflate, a fifth of the
// instructions zlib takes in pieces); larger pictures, which a logo seldom is, are checked without
// a buffer that large.
constexpr size_t kWholeBufferCheckCap = 16 << 20;

// Whether `data` is one zlib stream, and nothing after it, of exactly `expected` bytes with a
// matching checksum.
bool InflatesTo(std::string_view data, size_t expected) {
  if (expected > kWholeBufferCheckCap) return StreamInflatesTo(data, expected);
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  if (decompressor == nullptr) return false;
  // Uninitialised on purpose: the decompressor writes every byte it reports.
  std::unique_ptr<char[]> sink(new char[expected == 0 ? 1 : expected]);
  size_t consumed = 0;
  // No actual output size asked for: anything but exactly `expected` bytes is an error.
  const libdeflate_result result = libdeflate_zlib_decompress_ex(
      decompressor, data.data(), data.size(), sink.get(), expected, &consumed, nullptr);
  libdeflate_free_decompressor(decompressor);
  return result == LIBDEFLATE_SUCCESS && consumed == data.size();
}

void AppendHex(std::string& out, std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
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
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type.data()),
                            static_cast<uInt>(4 + length));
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
  if (!InflatesTo(data, header.height * (row_bytes + 1))) return std::nullopt;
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
    AppendHex(image.indexed, palette);
    image.indexed += ">]";
  }
  return image;
}

}  // namespace pdf
