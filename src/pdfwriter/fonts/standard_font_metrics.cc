/*
 * Maps a family name and a style to a constant record holding the PostScript name, the width table
 * and the symbolic flag. The records are built at compile time from the included width tables, and
 * lookups hand out pointers to them, so callers own nothing and the pointers stay valid for the
 * whole run.
 */
#include "pdfwriter/fonts/standard_font_metrics.h"

#include "base/ascii.h"
#include "pdfwriter/fonts/winansi_glyphs.h"

namespace pdf {
namespace {

#include "pdfwriter/fonts/standard_font_widths.inc"

// Keeps the table's address and not a copy, so the table needs static storage.
constexpr BaseFont Text(std::string_view name, const std::array<uint16_t, 256>& widths) {
  return BaseFont{name, &widths, false};
}

constexpr BaseFont Symbolic(std::string_view name, const std::array<uint16_t, 256>& widths) {
  return BaseFont{name, &widths, true};
}

// Each family's four styles, in the order of FontStyle.
constexpr BaseFont kTimes[4] = {
    Text("Times-Roman", kTimesRomanWidths), Text("Times-Bold", kTimesBoldWidths),
    Text("Times-Italic", kTimesItalicWidths), Text("Times-BoldItalic", kTimesBoldItalicWidths)};
constexpr BaseFont kHelvetica[4] = {
    Text("Helvetica", kHelveticaWidths), Text("Helvetica-Bold", kHelveticaBoldWidths),
    Text("Helvetica-Oblique", kHelveticaObliqueWidths),
    Text("Helvetica-BoldOblique", kHelveticaBoldObliqueWidths)};
constexpr BaseFont kCourier[4] = {
    Text("Courier", kCourierWidths), Text("Courier-Bold", kCourierBoldWidths),
    Text("Courier-Oblique", kCourierObliqueWidths),
    Text("Courier-BoldOblique", kCourierBoldObliqueWidths)};
constexpr BaseFont kSymbol = Symbolic("Symbol", kSymbolWidths);
constexpr BaseFont kZapfDingbats = Symbolic("ZapfDingbats", kZapfDingbatsWidths);

// The numbers index the four-element family arrays and must change together with their order:
// kItalic gives 2, which is Times-Italic in kTimes.
int StyleIndex(FontStyle style) {
  switch (style) {
    case FontStyle::kRegular: return 0;
    case FontStyle::kBold: return 1;
    case FontStyle::kItalic: return 2;
    case FontStyle::kBoldItalic: return 3;
  }
  // Reached only by a value outside the enumerators; it keeps the index within the arrays by
  // falling back to regular.
  return 0;
}

}  // namespace

const BaseFont* FindBaseFont(std::string_view family, FontStyle style) {
  const int index = StyleIndex(style);
  if (base::EqualsIgnoringAsciiCase(family, "Times")) return &kTimes[index];
  // Arial is not a base font; Helvetica has the same metrics and stands in for it.
  if (base::EqualsIgnoringAsciiCase(family, "Helvetica") ||
      base::EqualsIgnoringAsciiCase(family, "Arial")) {
    return &kHelvetica[index];
  }
  if (base::EqualsIgnoringAsciiCase(family, "Courier")) return &kCourier[index];
  if (base::EqualsIgnoringAsciiCase(family, "Symbol")) return &kSymbol;
  if (base::EqualsIgnoringAsciiCase(family, "ZapfDingbats")) return &kZapfDingbats;
  return nullptr;
}

std::string_view WinAnsiGlyphName(unsigned char code) { return winansi::GlyphName(code); }

}  // namespace pdf
