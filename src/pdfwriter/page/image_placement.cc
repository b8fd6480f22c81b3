// Placing pictures: reading and decoding each file once per document, its decoder chosen by its
// content (the type or the file name only where the content is no known picture), and drawing it
// at the requested size.
#include <optional>
#include <string>
#include <utility>

#include "pdfwriter/images/image_decoder.h"
#include "pdfwriter/images/opaque_picture.h"
#include "pdfwriter/images/png_passthrough.h"
#include "pdfwriter/page/page_writer.h"

namespace pdf {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The decoder a picture's first bytes name (the PNG, JPEG and GIF signatures), or empty.
std::string_view TypeByContent(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "png";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "jpeg";
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return "gif";
  return {};
}

// The decoder for a picture: what its content says it is, whatever it is called, so that a JPEG
// saved as "logo.png" is placed; only a file that is none of the three is taken by `type` or, when
// that is empty, by the path's extension (and then refused by that decoder with its reason).
base::Result<std::string> PictureType(const std::string& path, std::string_view bytes,
                                      std::string_view type) {
  if (std::string_view known = TypeByContent(bytes); !known.empty()) return std::string(known);
  std::string given(type);
  if (given.empty()) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
      return base::Status::Error("image file has no extension and no type was specified: " + path);
    }
    given = path.substr(dot + 1);
  }
  std::string lower = Lower(given);
  if (lower == "jpg" || lower == "jpeg") return std::string("jpeg");
  if (lower == "png" || lower == "gif") return lower;
  return base::Status::Error("unsupported image type: " + lower);
}

// `opaque`: the picture loses its transparency and any CMYK, as archival documents need.
base::Result<ImageObject> LoadImage(const PictureReader& read, const std::string& path,
                                    std::string_view type, bool opaque) {
  if (!read) return base::Status::Error("no picture reader is set to read " + path);
  base::Result<std::string> bytes = read(path);
  if (!bytes.ok()) return bytes.status();
  base::Result<std::string> decoder = PictureType(path, bytes.value(), type);
  if (!decoder.ok()) return decoder.status();
  // A PNG passed through has no alpha or tRNS, so it is already opaque: fit for archival output.
  if (decoder.value() == "png") {
    if (std::optional<ImageObject> passed = PassPngThrough(bytes.value())) return std::move(*passed);
  }
  base::Result<Picture> picture = DecodePicture(bytes.value(), decoder.value());
  if (!picture.ok()) return picture.status();
  if (opaque) {
    if (base::Status made = MakeOpaqueRgbOrGray(picture.value()); !made.ok()) return made;
  }
  return MakeImageObject(std::move(picture).value());
}

}  // namespace

base::Result<size_t> PageWriter::CachedImage(const std::string& path, std::string_view type) {
  auto found = image_by_path_.find(path);
  if (found != image_by_path_.end()) return found->second;
  base::Result<ImageObject> image = LoadImage(read_picture_, path, type, archival_title_.has_value());
  if (!image.ok()) return image.status();
  images_.push_back(std::move(image).value());
  image_by_path_.emplace(path, images_.size() - 1);
  return images_.size() - 1;
}

base::Result<Size> PageWriter::ImagePixelSize(const std::string& path, std::string_view type) {
  if (Failed()) return error_;
  base::Result<size_t> index = CachedImage(path, type);
  if (!index.ok()) return index.status();
  const ImageObject& image = images_[index.value()];
  return Size{static_cast<double>(image.width), static_cast<double>(image.height)};
}

void PageWriter::Image(const std::string& path, double x, double y, double w, double h,
                       std::string_view type) {
  if (Failed()) return;
  base::Result<size_t> index = CachedImage(path, type);
  if (!index.ok()) {
    Fail(index.status());
    return;
  }
  const ImageObject& image = images_[index.value()];
  Page* page = DrawingPage();
  if (page == nullptr) return;

  // A missing side follows the picture's proportions; with neither, one pixel is one point.
  if (w == 0 && h == 0) {
    w = image.width;
    h = image.height;
  } else if (h == 0) {
    h = w * image.height / image.width;
  } else if (w == 0) {
    w = h * image.width / image.height;
  }
  std::string name = "I";
  name += std::to_string(index.value() + 1);
  Mark(*page);
  AppendDrawImage(page->content, name, x, PdfY(y + h), w, h);
}

}  // namespace pdf
