// A decoded picture turned into the data of an image XObject (and its soft mask).
#pragma once

#include <string>

#include "base/status.h"
#include "pdfwriter/images/image_decoder.h"

namespace pdf {

// Everything the serialiser needs to write one image: compressed samples (Flate) or the JPEG file
// itself (DCT), and the alpha channel as a Flate-compressed DeviceGray soft mask, if any.
struct ImageObject {
  int width = 0;
  int height = 0;
  ColorSpace color_space = ColorSpace::kRGB;
  std::string data;
  bool dct = false;
  bool invert_cmyk = false;
  std::string smask;  // Empty when the picture is opaque.
  int bits = 8;         // Bits per component.
  // For a PNG's data passed through: its predictor's decode parameters, and for a palette picture
  // its indexed colour space (which then replaces `color_space`). Empty otherwise.
  std::string decode_parms;
  std::string indexed;
};

// Compresses the picture's samples. Fails only when a picture is inconsistent or zlib fails.
base::Result<ImageObject> MakeImageObject(Picture picture);

}  // namespace pdf
