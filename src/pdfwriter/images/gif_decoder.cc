// GIF decoding through giflib. Only the first frame is read, drawn onto a canvas of the logical
// screen's size: a document shows a still picture, which is what an animation shows first.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pdfwriter/images/picture_decoders.h"

namespace pdf {
namespace {

// The file's bytes and how far giflib has read them.
struct MemoryInput {
  const unsigned char* data;
  size_t size;
  size_t position;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  size_t count = std::min(static_cast<size_t>(std::max(length, 0)), input->size - input->position);
  std::memcpy(out, input->data + input->position, count);
  input->position += count;
  return static_cast<int>(count);
}

std::string GifError(int code) {
  // Reading from memory fails only at the end of the bytes.
  if (code == D_GIF_ERR_READ_FAILED || code == D_GIF_ERR_EOF_TOO_SOON) return "file is truncated";
  const char* message = GifErrorString(code);
  return message != nullptr ? message : "error " + std::to_string(code);
}

// An open giflib decoder, closed (and its memory freed) when the object goes away.
class GifReader {
 public:
  explicit GifReader(std::string_view bytes)
      : input_{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0} {
    gif_ = DGifOpen(&input_, &ReadGifBytes, &open_error_);
  }
  ~GifReader() {
    if (gif_ != nullptr) DGifCloseFile(gif_, nullptr);
  }
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;

  GifFileType* gif() const { return gif_; }
  // The last failure, of opening or of a later call: memory running out as such, so that it ends
  // the run as memory running out anywhere does; else its reason.
  base::Status Failure() const {
    const int code = gif_ != nullptr ? gif_->Error : open_error_;
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM) return base::Status::OutOfMemory();
    return base::Status::Error(GifError(code));
  }

 private:
  MemoryInput input_;
  GifFileType* gif_ = nullptr;
  int open_error_ = D_GIF_SUCCEEDED;
};

// Reads extension blocks up to the first frame's descriptor. `transparent` becomes the palette
// index that the last graphics control block marks as transparent, or -1.
base::Status ReadToFirstFrame(GifFileType* gif, const GifReader& reader, int* transparent) {
  *transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return reader.Failure();
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR) return reader.Failure();
      return base::Status::Ok();
    }
    if (record != EXTENSION_RECORD_TYPE) return base::Status::Error("file holds no picture");

    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return reader.Failure();
    GraphicsControlBlock control;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
      *transparent = control.TransparentColor;
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return reader.Failure();
    }
  }
}

// The order in which a frame's rows are stored: top to bottom, or in the four interlace passes
// (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
std::vector<int> StoredRowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(height);
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

// Reads the frame's rows and paints them onto `picture`, whose canvas starts fully transparent.
// Parts of the frame outside the canvas are read but not painted.
base::Status PaintFrame(GifFileType* gif, const GifReader& reader, int transparent,
                        Picture& picture) {
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr) return base::Status::Error("picture has no colour table");

  std::vector<GifPixelType> line(frame.Width);
  for (int row : StoredRowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) {
      return reader.Failure();
    }
    int y = frame.Top + row;
    if (y >= picture.height) continue;
    for (int x = 0; x < frame.Width && frame.Left + x < picture.width; ++x) {
      int index = line[x];
      if (index == transparent) continue;
      // An index past the colour table is a fault of the file; it shows as black.
      GifColorType colour = index < colours->ColorCount ? colours->Colors[index] : GifColorType{};
      size_t pixel = static_cast<size_t>(y) * picture.width + frame.Left + x;
      picture.pixels[pixel * 3] = static_cast<char>(colour.Red);
      picture.pixels[pixel * 3 + 1] = static_cast<char>(colour.Green);
      picture.pixels[pixel * 3 + 2] = static_cast<char>(colour.Blue);
      picture.alpha[pixel] = static_cast<char>(255);
    }
  }
  return base::Status::Ok();
}

}  // namespace

base::Result<Picture> DecodeGif(std::string_view bytes) {
  GifReader reader(bytes);
  GifFileType* gif = reader.gif();
  if (gif == nullptr) return reader.Failure();
  if (base::Status size = CheckPictureSize(gif->SWidth, gif->SHeight); !size.ok()) return size;

  int transparent = NO_TRANSPARENT_COLOR;
  if (base::Status status = ReadToFirstFrame(gif, reader, &transparent); !status.ok()) {
    return status;
  }
  // The frame is decoded row by row whatever its size, but an absurd one would take long to read.
  if (base::Status size = CheckPictureSize(gif->Image.Width, gif->Image.Height); !size.ok()) {
    return size;
  }

  Picture picture;
  picture.width = gif->SWidth;
  picture.height = gif->SHeight;
  picture.color_space = ColorSpace::kRGB;
  // Canvas not covered by the frame stays transparent; its colour, white, shows only where the
  // viewer ignores the soft mask.
  size_t count = static_cast<size_t>(picture.width) * picture.height;
  picture.pixels.assign(count * 3, static_cast<char>(255));
  picture.alpha.assign(count, 0);
  if (base::Status status = PaintFrame(gif, reader, transparent, picture); !status.ok()) {
    return status;
  }
  DropOpaqueAlpha(picture);
  return picture;
}

}  // namespace pdf
