// Face files from the machine: any bytes as a font file (and each face of a collection) are read,
// measured, shaped and subset without a crash, or refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <set>
#include <string_view>

#include "fonts/opentype_face.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (unsigned index = 0; index < 2; ++index) {
    auto face = fonts::OpenTypeFace::FromBytes(bytes, index);
    if (!face.ok()) continue;
    const fonts::OpenTypeFace& read = *face.value();
    std::set<fonts::GlyphId> glyphs;
    for (char32_t code : {U'A', U'\u0627', U'\u0915', U'\u0E01', U'\u4E2D'}) {
      const fonts::GlyphId glyph = read.GlyphFor(code);
      read.Advance(glyph);
      glyphs.insert(glyph);
    }
    for (const char* text : {"fi Wang", "\xD9\x84\xD8\xA7", "\xE0\xA4\x95\xE0\xA4\xBF"}) {
      for (const fonts::ShapedGlyph& glyph : read.Shape(text, false)) glyphs.insert(glyph.glyph);
    }
    (void)read.Subset(glyphs);
  }
  return 0;
}
