#include "pdfwriter/images/image_decoder.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "pdfwriter/images/picture_decoders.h"

namespace pdf {
namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

base::Result<Picture> DecodePicture(std::string_view bytes, std::string_view type) {
  std::string format = LowerCase(type);
  if (format == "jpg") format = "jpeg";
  if (format != "png" && format != "jpeg" && format != "gif") {
    return base::Status::Error("unsupported image type: " + format);
  }
  if (bytes.empty()) return base::Status::Error(format + ": file is empty");

  base::Result<Picture> picture = format == "png"    ? DecodePng(bytes)
                                  : format == "jpeg" ? DecodeJpeg(bytes)
                                                     : DecodeGif(bytes);
  // The prefix tells the user which decoder refused the file, e.g. a JPEG saved as "logo.png".
  // Memory running out stays what it is.
  if (!picture.ok() && !picture.status().out_of_memory()) {
    return base::Status::Error(format + ": " + picture.error());
  }
  return picture;
}

base::Status CheckPictureSize(long long width, long long height) {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) return base::Status::Error("image has no pixels: " + size);
  // Compare each side first so that the product cannot overflow.
  if (width > kMaxPicturePixels || height > kMaxPicturePixels ||
      width * height > kMaxPicturePixels) {
    return base::Status::Error("image too large: " + size + " pixels");
  }
  return base::Status::Ok();
}

void DropOpaqueAlpha(Picture& picture) {
  bool opaque = std::all_of(picture.alpha.begin(), picture.alpha.end(),
                            [](char a) { return static_cast<unsigned char>(a) == 255; });
  if (opaque) picture.alpha.clear();
}

}  // namespace pdf
