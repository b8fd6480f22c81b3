// JPEG checking through libjpeg. The file is passed to the PDF as it is, but only after every scan
// has been decoded: a damaged file would otherwise reach the page as a broken picture. libjpeg
// reports errors by longjmp, so its calls happen inside the functions marked "longjmp zone", which
// hold only plain C data; the C++ objects live in the caller.
#include <cstdio>  // jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "pdfwriter/picture_decoders.h"

namespace pdf {
namespace {

// libjpeg's state for one file read from memory, and the message of its first error.
class JpegReader {
 public:
  explicit JpegReader(std::string_view bytes) {
    std::memset(&info_, 0, sizeof(info_));
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = &JpegReader::onError;
    errors_.manager.emit_message = &JpegReader::onMessage;
    data_ = reinterpret_cast<const unsigned char*>(bytes.data());
    size_ = bytes.size();
  }
  ~JpegReader() { jpeg_destroy_decompress(&info_); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  j_decompress_ptr info() { return &info_; }
  jmp_buf& jump() { return errors_.jump; }
  const unsigned char* data() const { return data_; }
  unsigned long size() const { return static_cast<unsigned long>(size_); }
  const char* message() const { return errors_.message; }

 private:
  // libjpeg hands callbacks a pointer to `manager`, the first member, so they can find the rest.
  struct ErrorState {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
  };

  static void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorState*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
  }
  // Level -1 is a warning: corrupt data or a premature end, after which libjpeg would go on and
  // make up the missing rows. A picture with made-up rows is not the user's picture, so it fails.
  // Other levels are trace messages and are ignored.
  static void onMessage(j_common_ptr info, int level) {
    if (level < 0) onError(info);
  }

  jpeg_decompress_struct info_;
  ErrorState errors_;
  const unsigned char* data_;
  size_t size_;
};

// What the header says about the picture.
struct JpegHeader {
  JDIMENSION width;
  JDIMENSION height;
  J_COLOR_SPACE color_space;
  bool adobe_marker;
};

// Longjmp zone. Reads the markers up to the first scan.
bool readJpegHeader(JpegReader* reader, JpegHeader* header) {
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
bool decodeJpegScans(JpegReader* reader) {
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
  if (!readJpegHeader(&reader, &header)) return base::Status::Error(reader.message());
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
  if (!decodeJpegScans(&reader)) return base::Status::Error(reader.message());

  picture.width = static_cast<int>(header.width);
  picture.height = static_cast<int>(header.height);
  picture.jpeg.assign(bytes);
  return picture;
}

}  // namespace pdf
