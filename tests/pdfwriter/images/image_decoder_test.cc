#include "pdfwriter/images/image_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/file_io.h"

namespace pdf {
namespace {

// Fixtures are made by tests/pdfwriter/fixtures/make_images.sh.
std::string fixture(const std::string& name) {
  base::Result<std::string> bytes =
      base::ReadFileBytes(std::string(GR_SOURCE_DIR) + "/tests/pdfwriter/fixtures/images/" + name);
  EXPECT_TRUE(bytes.ok()) << bytes.error();
  return bytes.ok() ? bytes.value() : std::string();
}

// The colour samples of pixel (x, y) as unsigned numbers.
std::vector<int> colourAt(const Picture& picture, int x, int y) {
  int components = picture.color_space == ColorSpace::kGray ? 1 : 3;
  size_t first = (static_cast<size_t>(y) * picture.width + x) * components;
  std::vector<int> samples;
  for (int c = 0; c < components; ++c) {
    samples.push_back(static_cast<unsigned char>(picture.pixels.at(first + c)));
  }
  return samples;
}

int alphaAt(const Picture& picture, int x, int y) {
  return static_cast<unsigned char>(picture.alpha.at(static_cast<size_t>(y) * picture.width + x));
}

constexpr int kOpaque = -1;  // The picture has no alpha plane.

struct PixelCase {
  const char* file;
  const char* type;
  int width;
  int height;
  ColorSpace space;
  int x;  // A pixel whose value proves the normalisation.
  int y;
  std::vector<int> colour;
  int alpha;  // kOpaque, or the pixel's alpha when the picture has an alpha plane.
};

TEST(ImageDecoderTest, DecodesEveryPngAndGifKindToEightBitSamples) {
  const ColorSpace kGray = ColorSpace::kGray;
  const ColorSpace kRGB = ColorSpace::kRGB;
  const std::vector<PixelCase> cases = {
      // Low bit depths are scaled up to the full 0..255 range.
      {"gray1.png", "png", 2, 1, kGray, 1, 0, {255}, kOpaque},
      {"gray2.png", "png", 4, 1, kGray, 2, 0, {170}, kOpaque},
      {"gray4.png", "png", 3, 2, kGray, 1, 0, {119}, kOpaque},
      {"gray4.png", "png", 3, 2, kGray, 2, 1, {255}, kOpaque},
      {"gray8.png", "png", 3, 2, kGray, 2, 1, {51}, kOpaque},
      {"gray16.png", "png", 3, 2, kGray, 1, 1, {51}, kOpaque},
      {"gray_alpha.png", "png", 3, 2, kGray, 1, 0, {102}, 128},
      {"gray_alpha.png", "png", 3, 2, kGray, 0, 0, {102}, 255},
      {"rgb8.png", "png", 3, 2, kRGB, 2, 1, {200, 100, 50}, kOpaque},
      {"rgb16.png", "png", 3, 2, kRGB, 0, 1, {51, 102, 153}, kOpaque},
      {"rgba.png", "png", 3, 2, kRGB, 0, 0, {0, 128, 255}, 255},
      {"rgba.png", "png", 3, 2, kRGB, 1, 1, {255, 0, 0}, 0},
      // An alpha channel without any transparency needs no soft mask.
      {"rgba_opaque.png", "png", 3, 2, kRGB, 2, 1, {0, 128, 255}, kOpaque},
      {"palette.png", "png", 4, 2, kRGB, 3, 1, {0, 0, 255}, kOpaque},
      {"palette.png", "png", 4, 2, kRGB, 0, 1, {0, 255, 0}, kOpaque},
      {"palette_trns.png", "png", 4, 2, kRGB, 2, 0, {0, 0, 0}, 0},
      {"palette_trns.png", "png", 4, 2, kRGB, 1, 0, {255, 0, 0}, 255},
      {"interlaced.png", "png", 9, 9, kRGB, 5, 3, {255, 0, 0}, kOpaque},
      {"interlaced.png", "png", 9, 9, kRGB, 3, 5, {255, 255, 255}, kOpaque},
      {"opaque.gif", "gif", 5, 3, kRGB, 4, 2, {255, 255, 0}, kOpaque},
      {"opaque.gif", "gif", 5, 3, kRGB, 0, 0, {0, 0, 255}, kOpaque},
      {"transparent.gif", "gif", 5, 3, kRGB, 2, 1, {255, 255, 255}, 0},
      {"transparent.gif", "gif", 5, 3, kRGB, 0, 0, {0, 0, 255}, 255},
      // The first frame is red; the second, green, must not show.
      {"animated.gif", "gif", 6, 4, kRGB, 5, 3, {255, 0, 0}, kOpaque},
      {"interlaced.gif", "gif", 4, 9, kRGB, 2, 5, {255, 0, 0}, kOpaque},
      {"interlaced.gif", "gif", 4, 9, kRGB, 2, 4, {255, 255, 255}, kOpaque},
      // A 2x2 frame at (1, 1) on a 4x3 screen: the rest of the screen is transparent.
      {"offset.gif", "gif", 4, 3, kRGB, 2, 2, {255, 0, 0}, 255},
      {"offset.gif", "gif", 4, 3, kRGB, 0, 0, {255, 255, 255}, 0},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.file);
    base::Result<Picture> decoded = DecodePicture(fixture(c.file), c.type);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    const Picture& picture = decoded.value();
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.color_space, c.space);
    int components = c.space == kGray ? 1 : 3;
    EXPECT_EQ(picture.pixels.size(), static_cast<size_t>(c.width) * c.height * components);
    EXPECT_TRUE(picture.jpeg.empty());
    EXPECT_EQ(colourAt(picture, c.x, c.y), c.colour);
    if (c.alpha == kOpaque) {
      EXPECT_TRUE(picture.alpha.empty());
    } else {
      ASSERT_EQ(picture.alpha.size(), static_cast<size_t>(c.width) * c.height);
      EXPECT_EQ(alphaAt(picture, c.x, c.y), c.alpha);
    }
  }
}

TEST(ImageDecoderTest, JpegIsCheckedAndPassedThroughUntouched) {
  struct JpegCase {
    const char* file;
    const char* type;
    int width;
    int height;
    ColorSpace space;
    bool inverted;
  };
  const std::vector<JpegCase> cases = {
      {"gray.jpg", "jpeg", 16, 8, ColorSpace::kGray, false},
      {"rgb.jpg", "jpeg", 16, 8, ColorSpace::kRGB, false},
      {"rgb.jpg", "jpg", 16, 8, ColorSpace::kRGB, false},
      // Written with an Adobe marker, so its samples are inverted.
      {"cmyk.jpg", "jpeg", 16, 8, ColorSpace::kCMYK, true},
      {"progressive.jpg", "jpeg", 40, 24, ColorSpace::kRGB, false},
  };
  for (const JpegCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string bytes = fixture(c.file);
    base::Result<Picture> decoded = DecodePicture(bytes, c.type);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    const Picture& picture = decoded.value();
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.color_space, c.space);
    EXPECT_EQ(picture.invert_cmyk, c.inverted);
    EXPECT_EQ(picture.jpeg, bytes);
    EXPECT_TRUE(picture.pixels.empty());
    EXPECT_TRUE(picture.alpha.empty());
  }
}

TEST(ImageDecoderTest, TypeIsMatchedWithoutRegardToCase) {
  EXPECT_TRUE(DecodePicture(fixture("rgb8.png"), "PNG").ok());
  EXPECT_TRUE(DecodePicture(fixture("rgb.jpg"), "JPG").ok());

  base::Result<Picture> bmp = DecodePicture(fixture("rgb8.png"), "BMP");
  ASSERT_FALSE(bmp.ok());
  EXPECT_EQ(bmp.error(), "unsupported image type: bmp");
}

// A PNG made of a signature, an IHDR chunk claiming the given size, a token IDAT and IEND: enough
// for the header to be read, far too little for the pixels.
std::string pngClaiming(uint32_t width, uint32_t height) {
  auto bigEndian = [](uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
    return bigEndian(data.size()) + body + bigEndian(static_cast<uint32_t>(crc));
  };
  // 8-bit RGB, deflate, no filter variants, not interlaced.
  std::string header = bigEndian(width) + bigEndian(height) + std::string{8, 2, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
         chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", "");
}

// Replaces the picture size in the frame header of a baseline JPEG.
std::string jpegClaiming(std::string jpeg, uint16_t width, uint16_t height) {
  size_t frame = jpeg.find("\xff\xc0");
  EXPECT_NE(frame, std::string::npos);
  if (frame == std::string::npos) return jpeg;
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width);
  return jpeg;
}

// Puts a stray restart marker into the compressed data of a JPEG's first scan: libjpeg only warns
// about it and would go on with made-up rows.
std::string jpegWithStrayMarker(std::string jpeg) {
  size_t scan = jpeg.find("\xff\xda");
  EXPECT_NE(scan, std::string::npos);
  if (scan == std::string::npos) return jpeg;
  size_t header_length = static_cast<unsigned char>(jpeg[scan + 2]) * 256 +
                         static_cast<unsigned char>(jpeg[scan + 3]);
  return jpeg.insert(scan + 2 + header_length + 1, "\xff\xd5");
}

// Replaces the logical screen size of a GIF.
std::string gifClaiming(std::string gif, uint16_t width, uint16_t height) {
  gif[6] = static_cast<char>(width);
  gif[7] = static_cast<char>(width >> 8);
  gif[8] = static_cast<char>(height);
  gif[9] = static_cast<char>(height >> 8);
  return gif;
}

TEST(ImageDecoderTest, RefusesBrokenAndOversizedFiles) {
  struct BrokenCase {
    const char* name;
    std::string bytes;
    const char* type;
    std::string message;  // The whole error, or its start when `whole` is false.
    bool whole;
  };
  std::string png = fixture("rgb8.png");
  std::string jpeg = fixture("rgb.jpg");
  std::string progressive = fixture("progressive.jpg");
  std::string gif = fixture("opaque.gif");
  std::string garbage(300, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
  std::string bad_crc = png;
  bad_crc[45] = static_cast<char>(bad_crc[45] ^ 0x55);  // Inside the IDAT data.

  const std::vector<BrokenCase> cases = {
      {"empty png", "", "png", "png: file is empty", true},
      {"empty jpeg", "", "jpeg", "jpeg: file is empty", true},
      {"empty gif", "", "gif", "gif: file is empty", true},
      {"garbage png", garbage, "png", "png: not a PNG file", true},
      {"garbage jpeg", garbage, "jpeg", "jpeg: Not a JPEG file", false},
      {"garbage gif", garbage, "gif", "gif: ", false},
      {"jpeg given as png", jpeg, "png", "png: not a PNG file", true},
      {"png given as jpeg", png, "jpeg", "jpeg: Not a JPEG file", false},
      {"png given as gif", png, "gif", "gif: ", false},
      {"signature only png", png.substr(0, 8), "png", "png: file is truncated", true},
      {"truncated png", png.substr(0, png.size() - 20), "png", "png: file is truncated", true},
      {"png without its end", png.substr(0, png.size() - 12), "png", "png: file is truncated", true},
      {"png with damaged data", bad_crc, "png", "png: ", false},
      // libjpeg only warns about these; they must still fail.
      {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), "jpeg", "jpeg: ", false},
      {"jpeg without its end", jpeg.substr(0, jpeg.size() - 2), "jpeg", "jpeg: ", false},
      {"jpeg with a stray marker", jpegWithStrayMarker(jpeg), "jpeg", "jpeg: ", false},
      {"truncated progressive jpeg", progressive.substr(0, progressive.size() - 100), "jpeg",
       "jpeg: ", false},
      {"truncated gif", gif.substr(0, gif.size() - 6), "gif", "gif: file is truncated", true},
      {"gif header only", gif.substr(0, 13), "gif", "gif: ", false},
      // Refused from the header alone: decoding them would take gigabytes.
      {"huge png", pngClaiming(100000, 100000), "png",
       "png: image too large: 100000x100000 pixels", true},
      {"huge jpeg", jpegClaiming(jpeg, 60000, 60000), "jpeg",
       "jpeg: image too large: 60000x60000 pixels", true},
      {"huge gif", gifClaiming(gif, 65535, 65535), "gif",
       "gif: image too large: 65535x65535 pixels", true},
      {"empty gif screen", gifClaiming(gif, 0, 3), "gif", "gif: image has no pixels: 0x3", true},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    base::Result<Picture> decoded = DecodePicture(c.bytes, c.type);
    ASSERT_FALSE(decoded.ok());
    if (c.whole) {
      EXPECT_EQ(decoded.error(), c.message);
    } else {
      EXPECT_EQ(decoded.error().rfind(c.message, 0), 0u) << decoded.error();
      EXPECT_GT(decoded.error().size(), c.message.size()) << "no reason given";
    }
  }
}

// Every cut of a PNG or JPEG file misses its end and must be refused; a cut GIF may still hold a
// whole first frame. None may crash or read past the bytes given.
TEST(ImageDecoderTest, RefusesEveryCutOfACompleteFile) {
  const std::vector<std::pair<const char*, const char*>> files = {
      {"interlaced.png", "png"}, {"palette_trns.png", "png"}, {"gray16.png", "png"},
      {"rgb.jpg", "jpeg"},       {"progressive.jpg", "jpeg"}, {"cmyk.jpg", "jpeg"},
      {"animated.gif", "gif"},   {"interlaced.gif", "gif"},
  };
  for (const auto& [file, type] : files) {
    std::string bytes = fixture(file);
    for (size_t length = 0; length < bytes.size(); ++length) {
      SCOPED_TRACE(std::string(file) + " cut to " + std::to_string(length) + " bytes");
      // A copy of exactly `length` bytes, so that memory checkers catch any read past its end.
      std::vector<char> cut(bytes.begin(), bytes.begin() + length);
      base::Result<Picture> decoded = DecodePicture(std::string_view(cut.data(), cut.size()), type);
      if (std::string_view(type) != "gif") {
        EXPECT_FALSE(decoded.ok());
      }
    }
  }
}

}  // namespace
}  // namespace pdf
