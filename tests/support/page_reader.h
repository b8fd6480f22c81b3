// Reads back what the writer drew on a page, in page coordinates (origin top-left, y downwards), so
// layout tests can assert positions with the numbers the layouts are specified in.
#pragma once

#include <string>
#include <vector>

#include "pdfwriter/layout/document.h"

namespace testing_support {

struct Color {
  int r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

// One rectangle as given to the writer (top-left corner, width, height).
struct Rectangle {
  double x = 0, y = 0, w = 0, h = 0;
  bool filled = false;
  double line_width = 0;
  bool dashed = false;
};

// One shown string: its first glyph's x, its baseline's y, font and size as set when it was drawn,
// and the rectangle it is clipped to, if any.
struct TextRun {
  std::string text;      // The bytes shown, escapes undone.
  std::string font;      // Base font name, e.g. "Times-Bold".
  double size = 0;
  double x = 0;
  double baseline = 0;
  Color color;
  bool clipped = false;
  Rectangle clip;
};

// One straight stroked segment.
struct Segment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double line_width = 0;
  bool dashed = false;
};

// One placed picture.
struct PlacedImage {
  double x = 0, y = 0, w = 0, h = 0;
};

struct PageDrawing {
  std::vector<TextRun> texts;
  std::vector<Segment> segments;
  std::vector<Rectangle> rectangles;
  std::vector<PlacedImage> images;

  // The runs whose text equals `text`, in drawing order.
  std::vector<TextRun> Find(const std::string& text) const;
  // All text of the page in drawing order, runs joined by "|".
  std::string AllText() const;
};

// Parses page `page` (1-based) of `doc`; the document must not be in error.
PageDrawing ReadPage(const pdf::Document& doc, int page);

}  // namespace testing_support
