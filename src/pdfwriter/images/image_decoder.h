// Decoders that turn PNG, JPEG and GIF files into pictures the writer can place.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace pdf {

enum class ColorSpace { kGray, kRGB, kCMYK };

// A decoded picture, ready to be written as an image XObject.
//  - JPEG pictures pass through untouched: `jpeg` holds the file's bytes (written with DCTDecode),
//    `pixels` is empty, and `invert_cmyk` is set for Adobe CMYK files whose samples are inverted.
//  - Every other picture is 8 bits per component in `pixels`, rows top to bottom without padding,
//    `components` (1, 3 or 4) bytes per pixel; `alpha` is empty or one byte per pixel (soft mask).
struct Picture {
  int width = 0;
  int height = 0;
  ColorSpace color_space = ColorSpace::kRGB;
  std::string pixels;
  std::string alpha;
  std::string jpeg;
  bool invert_cmyk = false;
};

// Largest picture accepted, in pixels; larger ones are refused before any pixel memory is taken.
inline constexpr long long kMaxPicturePixels = 50'000'000;

// Decodes `bytes` as a picture of `type` ("png", "jpeg" or "gif", lower case). A file that is not a
// complete picture of that type gives an error naming the decoder's reason; never a crash.
base::Result<Picture> DecodePicture(std::string_view bytes, std::string_view type);

}  // namespace pdf
