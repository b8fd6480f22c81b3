/*
 * Rewrites a picture in place so that it holds neither alpha nor CMYK. Alpha is blended into the
 * samples over white, and a CMYK JPEG is decoded, converted pixel by pixel and kept as raw RGB
 * samples.
 */
#include "pdfwriter/images/opaque_picture.h"

#include <utility>

#include "pdfwriter/images/jpeg_samples.h"

namespace pdf {
namespace {

uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

// v * a + 255 * (255 - a), divided by 255 and rounded: the colour over white at opacity a / 255.
char OverWhite(char value, uint8_t alpha) {
  // Adding 127 before dividing rounds to nearest: value 100 at alpha 128 gives 45185, then 45312 /
  // 255 = 177.
  const unsigned blended = Byte(value) * alpha + 255u * (255u - alpha);
  return static_cast<char>((blended + 127) / 255);
}

// One CMYK pixel as light: each ink takes its share of what the black ink lets through, so
// r = (255 - c) * (255 - k) / 255. Stored Adobe samples are already 255 - ink.
void CmykToRgb(const char* cmyk, bool inverted, char* rgb) {
  uint8_t light[4];
  for (int i = 0; i < 4; ++i) light[i] = inverted ? Byte(cmyk[i]) : 255 - Byte(cmyk[i]);
  for (int i = 0; i < 3; ++i) {
    // With c = 55 and k = 155, not inverted, the light is 200 and 100, so r = 20127 / 255 = 78.
    rgb[i] = static_cast<char>((light[i] * light[3] + 127) / 255);
  }
}

}  // namespace

void CompositeOntoWhite(Picture& picture) {
  if (picture.alpha.empty()) return;
  // DecodeJpeg, which yields the CMYK pictures, sets no alpha, so only grey and RGB samples are
  // expected here.
  const size_t components = picture.color_space == ColorSpace::kGray ? 1 : 3;
  for (size_t pixel = 0; pixel < picture.alpha.size(); ++pixel) {
    const uint8_t alpha = Byte(picture.alpha[pixel]);
    for (size_t c = 0; c < components; ++c) {
      char& value = picture.pixels[pixel * components + c];
      value = OverWhite(value, alpha);
    }
  }
  picture.alpha.clear();
}

base::Status ConvertCmykJpegToRgb(Picture& picture) {
  if (picture.jpeg.empty() || picture.color_space != ColorSpace::kCMYK) return base::Status::Ok();
  base::Result<JpegSamples> decoded = DecodeJpegSamples(picture.jpeg);
  if (!decoded.ok()) {
    // Running out of memory keeps its own status, as in DecodePicture, instead of becoming a
    // message.
    if (decoded.status().out_of_memory()) return decoded.status();
    return base::Status::Error("jpeg: " + decoded.error());
  }
  const JpegSamples& cmyk = decoded.value();
  // The loop below steps four bytes per pixel and would run past the end of samples with fewer
  // components.
  if (cmyk.components != 4) return base::Status::Error("jpeg: CMYK file without four components");
  const size_t pixels = static_cast<size_t>(cmyk.width) * cmyk.height;
  std::string rgb(pixels * 3, '\0');
  for (size_t i = 0; i < pixels; ++i) {
    CmykToRgb(&cmyk.samples[i * 4], picture.invert_cmyk, &rgb[i * 3]);
  }
  picture.width = cmyk.width;
  picture.height = cmyk.height;
  picture.color_space = ColorSpace::kRGB;
  picture.pixels = std::move(rgb);
  // MakeImageObject passes the file through whenever `jpeg` is non-empty, so leaving it set would
  // make it ignore the RGB samples.
  picture.jpeg.clear();
  picture.invert_cmyk = false;
  return base::Status::Ok();
}

base::Status MakeOpaqueRgbOrGray(Picture& picture) {
  CompositeOntoWhite(picture);
  return ConvertCmykJpegToRgb(picture);
}

}  // namespace pdf
