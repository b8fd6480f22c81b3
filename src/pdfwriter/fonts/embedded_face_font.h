// A bundled TrueType face as a document's font: text is UTF-8, every character one glyph of the
// face (a stand-in glyph for characters it lacks), shown as two-byte glyph ids and embedded at save
// time as a CID-keyed subset (EmbeddedFont) with its widths, CIDSet and ToUnicode map.
#pragma once

#include <memory>
#include <string>

#include "pdfwriter/fonts/embedded_font_objects.h"
#include "pdfwriter/fonts/font.h"

namespace pdf {

// Showing text records the glyphs used; WriteObjects embeds exactly those. Widths are the face's
// own advances, rounded to whole thousandths: the same numbers layout measures with and the width
// array gives viewers.
class EmbeddedFaceFont final : public Font {
 public:
  explicit EmbeddedFaceFont(std::unique_ptr<EmbeddedFont> font);

  const EmbeddedFont& Embedded() const { return *font_; }

  std::string_view ResourceName() const override { return resource_name_; }
  GlyphAdvance Advance(std::string_view text, size_t at) const override;
  long long Units(std::string_view text) const override;
  void AppendShowOperand(std::string_view text, std::string& out) override;
  void WriteObjects(ObjectWriter& writer, int font_object) const override;

  // The glyph codes of `text` in hexadecimal, as AppendShowOperand writes them between its
  // delimiters, without noting the glyphs as used (to find text already shown).
  std::string HexCodes(std::string_view text) const;

 private:
  std::unique_ptr<EmbeddedFont> font_;
  std::string resource_name_;  // The face's PostScript name.
};

}  // namespace pdf
