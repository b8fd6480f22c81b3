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

// Tagged output: what a structure element says beside its type, and what page furniture is.
namespace tagging {

// An element is named by its object number; 0 names none.
using ElementId = int;

// How a table header cell applies to the cells it heads.
enum class Scope { kNone, kColumn, kRow };

// What an element says beside its type and contents.
struct ElementInfo {
  std::string alt;          // Alternate description (UTF-8), e.g. of a Figure; empty: none.
  std::string actual_text;  // The whole text (UTF-8) of an element drawn cut or wrapped; empty:
                            // none.
  Scope scope = Scope::kNone;
  std::string language;  // BCP 47 tag (letters, digits, hyphens) of the element's text where it is
                         // not the one the element inherits; empty: inherited.
};

// Page furniture: layout (rules, frames, repeated headers) or pagination (page numbers).
enum class ArtifactKind { kLayout, kPagination };

}  // namespace tagging

}  // namespace pdf
