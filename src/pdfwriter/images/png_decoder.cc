// PNG decoding through libpng. libpng reports errors by longjmp, which would skip C++ destructors;
// so every call into libpng happens inside the two small functions marked "longjmp zone", which
// hold only plain C data. The C++ objects (the reader, the pixel buffer) live in the caller.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pdfwriter/images/picture_decoders.h"

namespace pdf {
namespace {

constexpr size_t kMessageSize = 200;

// libpng's state for one file read from memory, and the message of its first error.
class PngReader {
 public:
  explicit PngReader(std::string_view bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngReader::OnError,
                                  &PngReader::OnWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ != nullptr) png_set_read_fn(png_, this, &PngReader::ReadPngBytes);
  }
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool created() const { return info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  // The first error: memory running out (libpng's "Out of memory", "Insufficient memory ...") as
  // such, so that it ends the run as memory running out anywhere does; else its message.
  base::Status Failure() const {
    if (out_of_memory_) return base::Status::OutOfMemory();
    return base::Status::Error(message_);
  }

 private:
  static void OnError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message_, kMessageSize, "%s", message);
    reader->out_of_memory_ = std::strstr(message, "ut of memory") != nullptr ||
                             std::strstr(message, "nsufficient memory") != nullptr;
    png_longjmp(png, 1);
  }
  // Warnings concern damaged ancillary chunks (colour profiles, text); the picture is still sound.
  static void OnWarning(png_structp, png_const_charp) {}

  static void ReadPngBytes(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (reader->size_ - reader->position_ < length) png_error(png, "file is truncated");
    std::memcpy(out, reader->data_ + reader->position_, length);
    reader->position_ += length;
  }

  const unsigned char* data_;
  size_t size_;
  size_t position_ = 0;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  char message_[kMessageSize] = "";
  bool out_of_memory_ = false;
};

// Longjmp zone. Reads the chunks up to the image data and gives the dimensions the header claims.
bool ReadPngInfo(PngReader* reader, png_uint_32* width, png_uint_32* height) {
  png_structp png = reader->png();
  png_infop info = reader->info();
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  return true;
}

// Longjmp zone. Asks for 8-bit grey or RGB samples, with any transparency (an alpha channel or a
// tRNS chunk) as an alpha channel, and gives the resulting channels (1 grey, 2 grey + alpha, 3 RGB,
// 4 RGBA) and the bytes of one row.
bool RequestEightBitSamples(PngReader* reader, int* channels, size_t* row_bytes) {
  png_structp png = reader->png();
  png_infop info = reader->info();
  if (setjmp(png_jmpbuf(png))) return false;
  // Palette -> RGB, grey below 8 bits -> 8 bits, a tRNS chunk -> an alpha channel.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *channels = png_get_channels(png, info);
  *row_bytes = png_get_rowbytes(png, info);
  return true;
}

// Longjmp zone. Reads every row (all interlace passes) and the chunks up to the end of the file.
bool ReadPngRows(PngReader* reader, png_bytepp rows) {
  png_structp png = reader->png();
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Moves the alpha samples of interleaved colour + alpha pixels into `picture.alpha`.
void SplitAlpha(Picture& picture, int colour_channels) {
  size_t count = static_cast<size_t>(picture.width) * picture.height;
  std::string& pixels = picture.pixels;
  picture.alpha.resize(count);
  size_t from = 0;
  size_t to = 0;
  for (size_t i = 0; i < count; ++i) {
    for (int c = 0; c < colour_channels; ++c) pixels[to++] = pixels[from++];
    picture.alpha[i] = pixels[from++];
  }
  pixels.resize(to);
}

}  // namespace

base::Result<Picture> DecodePng(std::string_view bytes) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    return base::Status::Error("not a PNG file");
  }
  PngReader reader(bytes);
  if (!reader.created()) return base::Status::OutOfMemory();

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  if (!ReadPngInfo(&reader, &width, &height)) return reader.Failure();
  if (base::Status size = CheckPictureSize(width, height); !size.ok()) return size;
  int channels = 0;
  size_t row_bytes = 0;
  if (!RequestEightBitSamples(&reader, &channels, &row_bytes)) return reader.Failure();
  if (channels < 1 || channels > 4 || row_bytes != static_cast<size_t>(width) * channels) {
    return base::Status::Error("unexpected sample layout");
  }

  Picture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.color_space = channels <= 2 ? ColorSpace::kGray : ColorSpace::kRGB;
  picture.pixels.resize(row_bytes * height);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(picture.pixels.data()) + y * row_bytes;
  }
  if (!ReadPngRows(&reader, rows.data())) return reader.Failure();

  if (channels == 2 || channels == 4) {
    SplitAlpha(picture, channels - 1);
    DropOpaqueAlpha(picture);
  }
  return picture;
}

}  // namespace pdf
