#include "pdfwriter/images/jpeg_samples.h"

#include "pdfwriter/images/jpeg_reader.h"
#include "pdfwriter/images/picture_decoders.h"

namespace pdf {
namespace {

// Longjmp zone. Reads the header and chooses the output colour space: CMYK and YCCK files come out
// as CMYK, grey as grey, everything else as RGB.
bool StartJpeg(JpegReader* reader) {
  j_decompress_ptr info = reader->info();
  if (setjmp(reader->jump())) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, reader->data(), reader->size());
  jpeg_read_header(info, TRUE);
  switch (info->jpeg_color_space) {
    case JCS_GRAYSCALE: info->out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: info->out_color_space = JCS_CMYK; break;
    default: info->out_color_space = JCS_RGB; break;
  }
  return true;
}

// Longjmp zone. Decodes every row into `rows`, which holds room for the whole picture.
bool ReadJpegRows(JpegReader* reader, unsigned char* rows) {
  j_decompress_ptr info = reader->info();
  if (setjmp(reader->jump())) return false;
  jpeg_start_decompress(info);
  const size_t stride = static_cast<size_t>(info->output_width) * info->output_components;
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = rows + stride * info->output_scanline;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

base::Result<JpegSamples> DecodeJpegSamples(std::string_view bytes) {
  JpegReader reader(bytes);
  if (!StartJpeg(&reader)) return reader.Failure();
  j_decompress_ptr info = reader.info();
  if (base::Status size = CheckPictureSize(info->image_width, info->image_height); !size.ok()) {
    return size;
  }
  JpegSamples picture;
  picture.width = static_cast<int>(info->image_width);
  picture.height = static_cast<int>(info->image_height);
  picture.components = info->out_color_space == JCS_GRAYSCALE ? 1
                       : info->out_color_space == JCS_CMYK    ? 4
                                                              : 3;
  picture.samples.resize(static_cast<size_t>(picture.width) * picture.height * picture.components);
  if (!ReadJpegRows(&reader, reinterpret_cast<unsigned char*>(picture.samples.data()))) {
    return reader.Failure();
  }
  return picture;
}

}  // namespace pdf
