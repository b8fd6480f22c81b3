// How the layout walks a text: one character at a time, with its advance in thousandths of the font
// size. Text for a standard font is Windows-1252 bytes, one byte a character; text for an embedded
// face is UTF-8, measured by the face's own advances. The layout is written once over both.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/text_encoding.h"
#include "fonts/embedded_font.h"

namespace pdf {

struct ByteMeasure {
  const std::array<uint16_t, 256>* widths;

  // The character at `i`, with `i` moved past it and its advance in `units`.
  char32_t Next(std::string_view text, size_t& i, long long& units) const {
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    units = (*widths)[c];
    return c;
  }
};

struct FaceMeasure {
  const fonts::EmbeddedFont* font;

  char32_t Next(std::string_view text, size_t& i, long long& units) const {
    const char32_t code = base::NextCodePoint(text, i);
    // Control characters draw nothing, as with the standard fonts.
    units = code < 0x20 || code == 0x7F ? 0 : font->Advance(font->GlyphFor(code));
    return code;
  }
};

}  // namespace pdf
