// The per-format decoders behind DecodePicture, and the checks they share. Private to the writer.
#pragma once

#include <string_view>

#include "base/status.h"
#include "pdfwriter/images/image_decoder.h"

namespace pdf {

// Each decoder takes the whole file and returns the picture or the decoder's reason, without the
// format's name in front (DecodePicture adds it). The bytes are never empty.
base::Result<Picture> DecodePng(std::string_view bytes);
base::Result<Picture> DecodeJpeg(std::string_view bytes);
base::Result<Picture> DecodeGif(std::string_view bytes);

// Refuses a width or height of zero or less, and more than kMaxPicturePixels pixels in all. Called
// with the dimensions a file claims, before any pixel memory is taken.
base::Status CheckPictureSize(long long width, long long height);

// Empties `picture.alpha` when every pixel is fully opaque, so that no soft mask is written for it.
void DropOpaqueAlpha(Picture& picture);

}  // namespace pdf
