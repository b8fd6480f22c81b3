// The page-description operators the writer emits, appended to a page's content stream in PDF's own
// coordinates (origin bottom-left). Callers convert from page coordinates before calling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdfwriter/page/number_format.h"

namespace pdf {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Appends `text` as the body of a literal string: every byte shows as itself. Parentheses and
// backslashes are escaped, and bytes outside printable ASCII are written as octal escapes so that
// no reader can turn a raw CR into LF or stumble on a control byte.
void AppendEscaped(std::string& out, std::string_view text);

// Begins the runs of text of a page ("BT x y Td ..."). It keeps the texts of recent positions, so
// that those that recur are formatted once: a table's cells start at a few column edges, and the
// cells of a row share a baseline.
class TextRuns {
 public:
  // "BT x y Td ": before the string operand of one run (which the font writes), with its first
  // glyph's origin at (x, y); AppendEndText after it.
  void AppendBegin(std::string& out, double x, double y);
  // "BT x y Td (text) Tj ET": a whole run showing `text` as the literal string of its bytes
  // (AppendEscaped), appended at once.
  void AppendLiteral(std::string& out, double x, double y, std::string_view text);

 private:
  // Writes "BT x y Td " at `at` (room kBeginRoom) and returns the end.
  char* WriteBegin(char* at, double x, double y);
  static constexpr size_t kBeginRoom = 2 * kMaxNumberLength + 8;

  NumberTexts x_;
  NumberTexts y_;
};

// " Tj ET": ends a run begun with TextRuns::AppendBegin.
void AppendEndText(std::string& out);
// " Tj ": shows the string operand before it and lets the next one of the same run follow it.
void AppendNextShow(std::string& out);
// "/Span << /ActualText <FEFF...> >> BDC": begins marked content whose text, for copying and
// searching, is `utf8` (written as a UTF-16BE text string with its byte-order mark) instead of the
// glyphs shown within it. A hexadecimal string: the page-count alias is never replaced in it.
void AppendBeginActualText(std::string& out, std::string_view utf8);
// "EMC": ends the marked content begun above.
void AppendEndMarkedContent(std::string& out);
// "/name size Tf" with the font's resource name.
void AppendSelectFont(std::string& out, std::string_view font_name, double size);
// "r g b rg" (or "0 g" for black): the colour of fills and text.
void AppendFillColor(std::string& out, Rgb color);
void AppendLineWidth(std::string& out, double width);
// "[a b ...] phase d"; an empty list gives solid lines.
void AppendDashPattern(std::string& out, const std::vector<double>& dashes, double phase);
void AppendMoveTo(std::string& out, double x, double y);
void AppendLineTo(std::string& out, double x, double y);
// "x y w h re" followed by the painting operator (S or f).
void AppendRectangle(std::string& out, double x, double y, double w, double h, char paint);
// "q x y w h re W n": saves the graphics state and clips what follows to the rectangle.
void AppendBeginClip(std::string& out, double x, double y, double w, double h);
// "Q": ends the clip, restoring the graphics state saved with it.
void AppendEndClip(std::string& out);
// "q w 0 0 h x y cm /name Do Q": an image XObject scaled to w by h with its lower-left at (x, y).
void AppendDrawImage(std::string& out, std::string_view name, double x, double y, double w,
                     double h);

// Copies `content` to `out`, replacing every occurrence of `marker` inside its literal strings (and
// nowhere else) by `replacement`. `content` must hold only what the functions above produce and the
// fonts' string operands; only literal strings are searched, so a font that shows its text as hex
// strings shows the marker unreplaced.
void ReplaceInStrings(std::string_view content, std::string_view marker,
                      std::string_view replacement, std::string& out);

}  // namespace pdf
