// A PNG file whose compressed image data a PDF can use as it is: the data goes into the image
// XObject with the PNG predictor named in its decode parameters, instead of being decoded and
// compressed again.
#pragma once

#include <optional>
#include <string_view>

#include "pdfwriter/images/image_object.h"

namespace pdf {

// The image object for `bytes` when the PNG allows passing its data through: not interlaced, no
// alpha channel and no tRNS chunk, 8-bit RGB, grey or palette colour of 1 to 8 bits, every chunk's
// CRC right, and its data inflating to exactly the rows its header promises, each starting with one
// of PNG's filter types. Otherwise nothing, and the caller decodes the file (which also reports
// whatever is wrong with it).
std::optional<ImageObject> PassPngThrough(std::string_view bytes);

}  // namespace pdf
