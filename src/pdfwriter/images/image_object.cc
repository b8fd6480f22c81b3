/*
 * Turns a decoded picture into the data of a PDF image: a JPEG file is moved through whole, while
 * raw samples are checked against the dimensions and then Flate-compressed, with any alpha
 * compressed separately as the soft mask.
 */
#include "pdfwriter/images/image_object.h"

#include <utility>

#include "pdfwriter/compression/flate.h"

namespace pdf {
namespace {

int Components(ColorSpace space) {
  switch (space) {
    case ColorSpace::kGray: return 1;
    case ColorSpace::kRGB: return 3;
    case ColorSpace::kCMYK: return 4;
  }
  return 3;
}

}  // namespace

base::Result<ImageObject> MakeImageObject(Picture picture) {
  if (picture.width <= 0 || picture.height <= 0) {
    return base::Status::Error("image has no pixels");
  }
  ImageObject image;
  image.width = picture.width;
  image.height = picture.height;
  image.color_space = picture.color_space;
  // This branch has to come before the sample check, which would refuse a passed-through JPEG
  // because its `pixels` is empty.
  if (!picture.jpeg.empty()) {
    image.data = std::move(picture.jpeg);
    image.dct = true;
    image.invert_cmyk = picture.invert_cmyk;
    return image;
  }

  // A short sample buffer would make viewers read past the stream; refuse it here instead.
  const size_t pixels = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  // A 10 x 4 RGB picture needs exactly 120 sample bytes and, if it has alpha, 40 alpha bytes.
  if (picture.pixels.size() != pixels * Components(picture.color_space) ||
      (!picture.alpha.empty() && picture.alpha.size() != pixels)) {
    return base::Status::Error("image data does not match its size");
  }
  FlateCompressor compressor(kImageLevel);
  std::string_view compressed;
  if (!compressor.Compress(picture.pixels, compressed)) {
    return base::Status::Error("image compression failed");
  }
  // `compressed` is only a view and is set again for the alpha below, so the bytes are copied out.
  image.data = std::string(compressed);
  if (!picture.alpha.empty()) {
    if (!compressor.Compress(picture.alpha, compressed)) {
      return base::Status::Error("image compression failed");
    }
    image.smask = std::string(compressed);
  }
  return image;
}

}  // namespace pdf
