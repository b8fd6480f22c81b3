// Value types shared by both tiers of the writer: page geometry, font styles, drawing styles.
#pragma once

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

// Page sizes of A4 in points, upright.
inline constexpr double kA4Width = 595.28;
inline constexpr double kA4Height = 841.89;

}  // namespace pdf
