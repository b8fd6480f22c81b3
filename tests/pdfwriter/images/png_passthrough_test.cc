#include "pdfwriter/images/png_passthrough.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "pdfwriter/images/image_decoder.h"

namespace pdf {
namespace {

// Fixtures are made by tests/pdfwriter/fixtures/make_images.sh.
std::string fixture(const std::string& name) {
  base::Result<std::string> bytes =
      base::ReadFileBytes(std::string(GR_SOURCE_DIR) + "/tests/pdfwriter/fixtures/images/" + name);
  EXPECT_TRUE(bytes.ok()) << name;
  return bytes.ok() ? bytes.value() : std::string();
}

size_t InflatedSize(const std::string& data) {
  std::string out(1 << 20, '\0');
  uLongf size = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK) {
    return 0;
  }
  return size;
}

struct Case {
  const char* file;
  bool passes;
  int colors;  // When it passes: samples a pixel, and the bits of one.
  int bits;
};

TEST(PassPngThrough, TakesOnlyWhatViewersShowAlikeAndKeepsThePredictorsRows) {
  const Case cases[] = {
      {"gray1.png", true, 1, 1},   {"gray2.png", true, 1, 2},   {"gray4.png", true, 1, 4},
      {"gray8.png", true, 1, 8},   {"rgb8.png", true, 3, 8},    {"palette.png", true, 1, 2},
      {"gray16.png", false, 0, 0}, {"rgb16.png", false, 0, 0},  {"gray_alpha.png", false, 0, 0},
      {"rgba.png", false, 0, 0},   {"palette_trns.png", false, 0, 0},
      {"interlaced.png", false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string bytes = fixture(c.file);
    std::optional<ImageObject> image = PassPngThrough(bytes);
    ASSERT_EQ(image.has_value(), c.passes) << c.file;
    if (!image) continue;
    const std::string parms = "<< /Predictor 15 /Colors " + std::to_string(c.colors) +
                              " /BitsPerComponent " + std::to_string(c.bits) + " /Columns " +
                              std::to_string(image->width) + " >>";
    EXPECT_EQ(image->decode_parms, parms) << c.file;
    EXPECT_EQ(image->bits, c.bits) << c.file;
    // One filter byte and the packed samples of each row.
    const size_t row = (static_cast<size_t>(image->width) * c.colors * c.bits + 7) / 8;
    EXPECT_EQ(InflatedSize(image->data), image->height * (row + 1)) << c.file;
    EXPECT_EQ(image->indexed.rfind("[/Indexed /DeviceRGB ", 0) == 0,
              std::string(c.file) == "palette.png") << c.file;
  }
}

TEST(PassPngThrough, ADamagedChunkIsLeftToTheDecoder) {
  std::string bytes = fixture("rgb8.png");
  bytes[bytes.find("IDAT") + 6] ^= 1;  // The CRC no longer matches.
  EXPECT_FALSE(PassPngThrough(bytes).has_value());
  EXPECT_FALSE(PassPngThrough(bytes.substr(0, bytes.size() / 2)).has_value());
  EXPECT_FALSE(PassPngThrough("GIF89a").has_value());
}

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// A PNG chunk with its length and checksum.
std::string Chunk(std::string_view type, std::string_view body) {
  std::string chunk;
  AppendBigEndian(chunk, static_cast<uint32_t>(body.size()));
  chunk.append(type).append(body);
  const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(chunk.data() + 4),
                          static_cast<uInt>(chunk.size() - 4));
  AppendBigEndian(chunk, static_cast<uint32_t>(crc));
  return chunk;
}

// An 8-bit grey PNG of `width` x `height` whose chunks are sound and whose image data is `idat`.
std::string GrayPng(uint32_t width, uint32_t height, std::string_view idat) {
  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header.append(std::string("\x08\x00\x00\x00\x00", 5));
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", idat) +
         Chunk("IEND", "");
}

std::string Compressed(const std::string& data) {
  std::string out(compressBound(data.size()), '\0');
  uLongf size = out.size();
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.data()), data.size(), 1);
  out.resize(size);
  return out;
}

// The image data must inflate, checksum and all, to exactly the rows the header promises, with
// nothing after the stream; else the picture is decoded instead. Small pictures are checked in
// one buffer, those above 16 MiB of rows in pieces: both alike.
TEST(PassPngThrough, OnlyImageDataOfExactlyTheRowsPasses) {
  struct Damage {
    const char* name;
    long long extra_rows_bytes;  // Added to the size of the rows compressed.
    bool flip_checksum;
    std::string_view trailing;  // Appended after the zlib stream.
    bool truncate;
    bool passes;
  };
  const Damage damages[] = {
      {"exact", 0, false, "", false, true},     {"one byte short", -1, false, "", false, false},
      {"one byte long", 1, false, "", false, false}, {"bad checksum", 0, true, "", false, false},
      {"bytes after the stream", 0, false, "xy", false, false},
      {"stream cut short", 0, false, "", true, false},
  };
  for (const uint32_t width : {16u, 4200u}) {
    const uint32_t height = width == 16 ? 16 : 4000;  // 4000 x 4201 bytes of rows: above 16 MiB.
    const size_t rows = static_cast<size_t>(height) * (width + 1);
    for (const Damage& d : damages) {
      std::string idat = Compressed(std::string(rows + d.extra_rows_bytes, '\0'));
      if (d.flip_checksum) idat.back() ^= 1;
      if (d.truncate) idat.resize(idat.size() - 5);
      idat.append(d.trailing);
      EXPECT_EQ(PassPngThrough(GrayPng(width, height, idat)).has_value(), d.passes)
          << d.name << ", width " << width;
    }
  }
}

// Each row starts with one of PNG's five filter types (0 to 4). A row naming another would make a
// viewer's predictor stumble, so such a file is left to the decoder, which refuses it with its
// reason. Checked in the first, a middle and the last row, of a picture that inflates in one piece
// and of one whose rows run across many.
TEST(PassPngThrough, EveryRowNamesAFilterTypePngHas) {
  struct Filter {
    double at;  // Where the row lies: 0 the first, 1 the last.
    unsigned char type;
    bool passes;
  };
  const Filter filters[] = {
      {0, 4, true}, {1, 1, true}, {0, 5, false}, {0.5, 255, false}, {1, 5, false},
  };
  for (const uint32_t width : {16u, 4200u}) {
    const uint32_t height = width == 16 ? 16 : 300;
    const size_t stride = width + 1;
    for (const Filter& f : filters) {
      const auto row = static_cast<size_t>(f.at * (height - 1));
      std::string rows(height * stride, '\0');
      rows[row * stride] = static_cast<char>(f.type);
      const std::string png = GrayPng(width, height, Compressed(rows));
      EXPECT_EQ(PassPngThrough(png).has_value(), f.passes)
          << "filter " << int{f.type} << " in row " << row << ", width " << width;
      EXPECT_EQ(DecodePicture(png, "png").ok(), f.passes)
          << "filter " << int{f.type} << " in row " << row << ", width " << width;
    }
  }
}

}  // namespace
}  // namespace pdf
