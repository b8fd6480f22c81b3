/*
 * Measures text by looking each byte up in a fixed width table, and writes it as an escaped
 * literal string under a font object that embeds no program.
 */
#include "pdfwriter/fonts/standard_font.h"

#include "pdfwriter/page/content_stream.h"
#include "pdfwriter/output/object_writer.h"

namespace pdf {

GlyphAdvance StandardFont::Advance(std::string_view text, size_t at) const {
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  return GlyphAdvance{1, (*metrics_.widths)[static_cast<unsigned char>(text[at])]};
}

long long StandardFont::Units(std::string_view text) const {
  const auto& widths = *metrics_.widths;
  long long units = 0;
  for (unsigned char c : text) units += widths[c];
  return units;
}

void StandardFont::AppendShowOperand(std::string_view text, std::string& out) {
  out.push_back('(');
  AppendEscaped(out, text);
  out.push_back(')');
}

void StandardFont::WriteObjects(ObjectWriter& writer, int font_object) const {
  std::string& out = writer.Begin(font_object);
  out.append("<< /Type /Font /Subtype /Type1 /BaseFont /").append(metrics_.name);
  if (!metrics_.symbolic) out.append(" /Encoding /WinAnsiEncoding");
  out.append(" >>");
  writer.End();
}

}  // namespace pdf
