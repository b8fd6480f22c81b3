// The fourteen standard PDF base fonts and their glyph widths per WinAnsi (Windows-1252) code, as
// generated from Adobe's AFM files into font_widths.inc.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pdfwriter/types.h"

namespace pdf {

// One base font. `widths[c]` is the advance width, in thousandths of the font size, of the glyph a
// viewer draws for byte c: WinAnsiEncoding for the text fonts (unused codes from 0x7F up draw the
// bullet; control codes have no glyph and width 0), the font's built-in encoding for Symbol and
// ZapfDingbats (`symbolic` true, written without an /Encoding entry).
struct BaseFont {
  std::string_view name;  // PostScript name, e.g. "Times-Roman".
  const std::array<uint16_t, 256>* widths;
  bool symbolic;
};

// Finds the base font for a family ("Times", "Helvetica", "Arial", "Courier", "Symbol",
// "ZapfDingbats"; case ignored) and style. Symbol and ZapfDingbats have one style only and ignore
// `style`. Returns nullptr for an unknown family.
const BaseFont* FindBaseFont(std::string_view family, FontStyle style);

// The WinAnsiEncoding glyph name of byte `code`, or an empty view for codes without a glyph.
std::string_view WinAnsiGlyphName(unsigned char code);

}  // namespace pdf
