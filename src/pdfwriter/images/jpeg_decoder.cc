// JPEG checking through libjpeg. The file is passed to the PDF as it is, but only after every scan
// has been decoded: a damaged file would otherwise reach the page as a broken picture.
#include <string>

#include "pdfwriter/images/jpeg_reader.h"
#include "pdfwriter/images/picture_decoders.h"

namespace pdf {
namespace {

// What the header says about the picture.
struct JpegHeader {
  JDIMENSION width;
  JDIMENSION height;
  J_COLOR_SPACE color_space;
  bool adobe_marker;
};

// Longjmp zone. Reads the markers up to the first scan.
bool ReadJpegHeader(JpegReader* reader, JpegHeader* header) {
  j_decompress_ptr info = reader->info();
  if (setjmp(reader->jump())) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, reader->data(), reader->size());
  jpeg_read_header(info, TRUE);
  header->width = info->image_width;
  header->height = info->image_height;
  header->color_space = info->jpeg_color_space;
  header->adobe_marker = info->saw_Adobe_marker;
  return true;
}

// Longjmp zone. Decodes every scan line and reads on to the end-of-image marker. Only correctness
// matters here, not the look of the samples, so the fastest settings are chosen.
bool DecodeJpegScans(JpegReader* reader) {
  j_decompress_ptr info = reader->info();
  if (setjmp(reader->jump())) return false;
  info->dct_method = JDCT_IFAST;
  info->do_fancy_upsampling = FALSE;
  info->do_block_smoothing = FALSE;
  jpeg_start_decompress(info);
  JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                              info->output_width * info->output_components, 1);
  while (info->output_scanline < info->output_height) jpeg_read_scanlines(info, row, 1);
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

base::Result<Picture> DecodeJpeg(std::string_view bytes) {
  JpegReader reader(bytes);
  JpegHeader header{};
  if (!ReadJpegHeader(&reader, &header)) return reader.Failure();
  if (base::Status size = CheckPictureSize(header.width, header.height); !size.ok()) return size;

  Picture picture;
  switch (header.color_space) {
    case JCS_GRAYSCALE:
      picture.color_space = ColorSpace::kGray;
      break;
    case JCS_YCbCr:
    case JCS_RGB:
      picture.color_space = ColorSpace::kRGB;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      picture.color_space = ColorSpace::kCMYK;
      // Adobe applications write CMYK JPEGs with every sample inverted and say so by this marker.
      picture.invert_cmyk = header.adobe_marker;
      break;
    default:
      return base::Status::Error("unsupported colour space");
  }
  if (!DecodeJpegScans(&reader)) return reader.Failure();

  picture.width = static_cast<int>(header.width);
  picture.height = static_cast<int>(header.height);
  picture.jpeg.assign(bytes);
  return picture;
}

}  // namespace pdf
