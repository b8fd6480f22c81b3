/*
 * Runs PNG fixtures through PassPngThrough and checks which come back as image objects and which
 * come back empty. For an accepted image, the decode parameters, sample depth and color space must
 * agree with the expected case, and its data must still inflate to PNG rows with their filter
 * bytes. Damaged or foreign input must come back empty.
 */
#include "pdfwriter/png_passthrough.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "base/file_io.h"

namespace pdf {
namespace {

// Fixtures are made by tests/pdfwriter/fixtures/make_images.sh.
std::string fixture(const std::string& name) {
  base::Result<std::string> bytes =
      base::ReadFileBytes(std::string(GR_SOURCE_DIR) + "/tests/pdfwriter/fixtures/images/" + name);
  EXPECT_TRUE(bytes.ok()) << name;
  return bytes.ok() ? bytes.value() : std::string();
}

// On entry `size` is the buffer's capacity, 1 MiB, and uncompress replaces it with the bytes
// written. A broken stream or one that inflates past the capacity gives 0.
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
    // Rows round up to whole bytes: ten 1-bit samples take (10 + 7) / 8 = 2 bytes, 3 with the
    // filter byte.
    EXPECT_EQ(InflatedSize(image->data), image->height * (row + 1)) << c.file;
    // Comparing the two truths checks both ways: the palette image must be indexed, and no other
    // accepted image may be.
    EXPECT_EQ(image->indexed.rfind("[/Indexed /DeviceRGB ", 0) == 0,
              std::string(c.file) == "palette.png") << c.file;
  }
}

TEST(PassPngThrough, ADamagedChunkIsLeftToTheDecoder) {
  std::string bytes = fixture("rgb8.png");
  // The type name takes four bytes, so + 6 lands on the chunk's third data byte and leaves its
  // length and type intact.
  bytes[bytes.find("IDAT") + 6] ^= 1;  // The CRC no longer matches.
  EXPECT_FALSE(PassPngThrough(bytes).has_value());
  EXPECT_FALSE(PassPngThrough(bytes.substr(0, bytes.size() / 2)).has_value());
  EXPECT_FALSE(PassPngThrough("GIF89a").has_value());
}

}  // namespace
}  // namespace pdf
