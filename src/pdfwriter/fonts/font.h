// A font as the page writer uses it: one abstraction over every kind of font a document can hold.
// The page writer asks a font for the width of a text and for the bytes that show it in a content
// stream; at save time the font writes its own objects. A font that embeds a subset records, while
// it encodes text, which glyphs the document uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

class Font;
class ObjectWriter;

// One piece of a line drawn in several faces: `text` is what `font` takes to show it
// (AppendShowOperand), its first glyph's origin `x_units` right of and `y_units` above the line's
// origin, in thousandths of the font size.
struct PlacedRun {
  Font* font = nullptr;
  double x_units = 0;
  double y_units = 0;
  std::string text;
};

// A line's pieces left to right; `cut` when pieces were left out for want of room;
// `copies_as_typed` when readers give back the line's text from its glyphs alone, without an
// ActualText.
struct PlacedLine {
  std::vector<PlacedRun> runs;
  bool cut = false;
  bool copies_as_typed = true;
};

// One character of a text: how many bytes of the text it takes and its advance width in
// thousandths of the font size.
struct GlyphAdvance {
  size_t bytes = 1;
  int units = 0;
};

// Contract: measuring never changes the font; AppendShowOperand is called exactly for the text that
// reaches a page, so a font may collect its used glyphs there. WriteObjects writes the object
// `font_object` (the font dictionary the page resources refer to) and any further objects it needs,
// numbered through the writer.
class Font {
 public:
  virtual ~Font() = default;

  // The name pages select the font by ("/Name size Tf") and the resources list it under.
  virtual std::string_view ResourceName() const = 0;
  // The character of `text` that starts at byte `at` (at < text.size()).
  virtual GlyphAdvance Advance(std::string_view text, size_t at) const = 0;
  // The advance width of the whole text in thousandths of the font size: the sum of its characters'
  // advances, none of which is negative.
  virtual long long Units(std::string_view text) const = 0;
  // Appends the string operand, delimiters included, that shows `text` with this font.
  virtual void AppendShowOperand(std::string_view text, std::string& out) = 0;
  // True when that operand is `text`'s own bytes as a literal string, "(" AppendEscaped ")", and
  // showing records nothing: the page writer may then write the operand itself, in one piece with
  // the operators around it.
  virtual bool ShowsLiteralBytes() const { return false; }
  // True for a font made of several faces: a line of it is never shown whole, but in the pieces
  // PlaceLine gives, each in its own face.
  virtual bool DrawsInRuns() const { return false; }
  // For such a font: the pieces that draw one line of `text` (in typed order), left to right;
  // with a `room_units` of 0 or more only those that end within it. Notes what they draw, as
  // AppendShowOperand does. Other fonts give nothing.
  virtual PlacedLine PlaceLine(std::string_view text, double room_units) {
    (void)text;
    (void)room_units;
    return {};
  }
  virtual void WriteObjects(ObjectWriter& writer, int font_object) const = 0;
};

}  // namespace pdf
