#include "pdfwriter/fonts/embedded_face_font.h"

#include <utility>

#include "base/hex.h"
#include "base/text_encoding.h"
#include "pdfwriter/compression/flate.h"
#include "pdfwriter/output/object_writer.h"

namespace pdf {

EmbeddedFaceFont::EmbeddedFaceFont(std::unique_ptr<EmbeddedFont> font)
    : font_(std::move(font)), resource_name_(font_->Face().PostScriptName()) {}

GlyphAdvance EmbeddedFaceFont::Advance(std::string_view text, size_t at) const {
  size_t next = at;
  const char32_t code = base::NextCodePoint(text, next);
  // Control characters draw nothing, as with the standard fonts; nor do the bidirectional
  // formatting characters, which the layout applies.
  const int units = DrawsNothing(code) ? 0 : font_->Advance(font_->GlyphFor(code));
  return GlyphAdvance{next - at, units};
}

long long EmbeddedFaceFont::Units(std::string_view text) const {
  long long units = 0;
  for (size_t at = 0; at < text.size();) {
    const GlyphAdvance glyph = Advance(text, at);
    units += glyph.units;
    at += glyph.bytes;
  }
  return units;
}

void EmbeddedFaceFont::AppendShowOperand(std::string_view text, std::string& out) {
  std::string codes;
  font_->Encode(text, codes);
  out.push_back('<');
  base::AppendHexBytes(out, codes);
  out.push_back('>');
}

std::string EmbeddedFaceFont::HexCodes(std::string_view text) const {
  std::string hex;
  for (size_t at = 0; at < text.size();) {
    base::AppendHex16(hex, font_->GlyphFor(base::NextCodePoint(text, at)));
  }
  return hex;
}

void EmbeddedFaceFont::WriteObjects(ObjectWriter& writer, int font_object) const {
  const int first_further = writer.Allocate();
  for (int i = 2; i < EmbeddedFont::kObjectCount; ++i) writer.Allocate();
  // The font program, CIDSet and ToUnicode map are always compressed: the program is most of
  // a report's size when a face is embedded.
  FlateCompressor compressor;
  for (const FontObject& object : font_->Objects(font_object, first_further)) {
    if (!object.stream) {
      writer.Begin(object.number).append(object.dictionary);
      writer.End();
      continue;
    }
    std::string_view data = *object.stream;
    const bool flate = compressor.Compress(data, data);
    if (!flate) data = *object.stream;  // zlib failing leaves the stream uncompressed, still valid.
    writer.Stream(object.number, data, flate, object.dictionary);
  }
}

}  // namespace pdf
