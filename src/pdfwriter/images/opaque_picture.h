// Pictures made fit for archival PDFs, which allow no transparency and no device CMYK beside an
// sRGB output intent: the alpha channel is composited onto the white page, and a CMYK JPEG is
// decoded and converted to RGB samples (written with Flate instead of passing the file through).
#pragma once

#include "base/status.h"
#include "pdfwriter/images/image_decoder.h"

namespace pdf {

// Blends every pixel with its alpha onto white and drops the alpha channel. The page under a logo
// is white, so the picture looks as it did with a soft mask.
void CompositeOntoWhite(Picture& picture);

// Turns a CMYK JPEG (`jpeg` set, CMYK colour space) into 8-bit RGB `pixels`; other pictures are
// left alone. Inverted (Adobe) samples are read the right way round. Fails when libjpeg does.
base::Status ConvertCmykJpegToRgb(Picture& picture);

// Both of the above: the picture as an archival document may hold it.
base::Status MakeOpaqueRgbOrGray(Picture& picture);

}  // namespace pdf
