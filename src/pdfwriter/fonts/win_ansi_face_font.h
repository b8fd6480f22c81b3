// A bundled TrueType face as a simple font for Windows-1252 text: the text is Windows-1252 bytes,
// shown as themselves (WinAnsiEncoding) exactly as the standard fonts show theirs, and the face is
// embedded with every glyph of that code page, the cmap through which viewers find the glyphs of
// the encoding, its widths and a ToUnicode map. Tagged documents draw with it wherever an ordinary
// document draws with a standard font: every font is embedded there, and the pages stay as small
// and quick to make as ordinary ones. Text beyond Windows-1252 still takes an EmbeddedFaceFont.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/status.h"
#include "fonts/truetype_face.h"
#include "pdfwriter/fonts/font.h"

namespace pdf {

// Showing text records nothing: the whole code page is embedded, so a page's bytes never depend on
// what other pages show.
class WinAnsiFaceFont final : public Font {
 public:
  static base::Result<std::unique_ptr<WinAnsiFaceFont>> Create(std::string_view font_file);

  std::string_view ResourceName() const override { return resource_name_; }
  GlyphAdvance Advance(std::string_view text, size_t at) const override {
    return GlyphAdvance{1, units_[static_cast<unsigned char>(text[at])]};
  }
  long long Units(std::string_view text) const override;
  void AppendShowOperand(std::string_view text, std::string& out) override;
  bool ShowsLiteralBytes() const override { return true; }
  void WriteObjects(ObjectWriter& writer, int font_object) const override;

 private:
  explicit WinAnsiFaceFont(fonts::TrueTypeFace face);
  // "ABCDEF+" and the PostScript name, the tag derived from the name: the subset is always the
  // same.
  std::string SubsetName() const;
  std::string WidthArray() const;
  std::string ToUnicodeMap() const;

  fonts::TrueTypeFace face_;
  std::string resource_name_;
  std::array<char32_t, 256> characters_{};  // Per byte: its Windows-1252 character, 0 for none.
  std::array<fonts::GlyphId, 256> glyphs_{};
  std::array<int, 256> units_{};  // Per byte, in thousandths; 0 for bytes that draw nothing.
};

}  // namespace pdf
