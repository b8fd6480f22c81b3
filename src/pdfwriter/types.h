// Value types shared by the writer's rooms and its callers: page geometry, font styles, drawing
// styles, where pictures come from.
#pragma once

#include <functional>
#include <string>

#include "base/status.h"

namespace pdf {

enum class Orientation { kPortrait, kLandscape };
enum class FontStyle { kRegular, kBold, kItalic, kBoldItalic };
enum class RectStyle { kOutline, kFill };
enum class Align { kLeft, kCenter };

struct Size {
  double width = 0;
  double height = 0;
};

struct Point {
  double x = 0;
  double y = 0;
};

// Gives the writer the bytes of the picture file at `path`, or the reason they cannot be read. The
// writer opens no file: its caller says where pictures come from.
using PictureReader = std::function<base::Result<std::string>(const std::string& path)>;

// Page sizes of A4 in points, upright.
inline constexpr double kA4Width = 595.28;
inline constexpr double kA4Height = 841.89;

}  // namespace pdf
