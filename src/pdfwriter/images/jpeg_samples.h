// Full decoding of a JPEG file to samples, for the cases where the file cannot be passed through.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace pdf {

// The samples of a JPEG file, rows top to bottom, as libjpeg gives them for its colour space:
// one byte per component, 1 (grey), 3 (RGB) or 4 (CMYK, as stored: Adobe files keep them inverted).
struct JpegSamples {
  int width = 0;
  int height = 0;
  int components = 0;
  std::string samples;
};

// Decodes every scan at full quality. Fails with libjpeg's message, or for a picture larger than
// the writer accepts.
base::Result<JpegSamples> DecodeJpegSamples(std::string_view bytes);

}  // namespace pdf
