// One TrueType face embedded in a PDF as a CID-keyed font: Type0 with Identity-H, a CIDFontType2
// descendant whose CIDs are the face's glyph ids (CIDToGIDMap Identity), a width array from the
// face's own advances, a font descriptor with the subset font program (FontFile2) and a CIDSet, and
// a ToUnicode map so that copying and searching give the characters that were drawn.
//
// Drawing records which glyphs are used; the objects are built once drawing is done. Every
// character maps to a glyph: one the face lacks shows the face's replacement glyph (U+FFFD, else
// a white square, else .notdef).
#pragma once

#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "fonts/truetype_face.h"

namespace pdf {

// The bidirectional formatting characters: the marks (U+061C, U+200E, U+200F), the embeddings and
// overrides (U+202A to U+202E) and the isolates (U+2066 to U+2069). The layout applies them when it
// puts a line in visual order; they are never drawn.
bool IsBidiFormatting(char32_t code);

// The zero-width non-joiner and joiner (U+200C, U+200D): they decide how the letters beside them
// are shaped (joined or not, a conjunct or not), and show nothing themselves.
inline bool IsJoiner(char32_t code) { return code == 0x200C || code == 0x200D; }

// Whether `code` shows no glyph and takes no room: control characters, the bidirectional
// formatting characters and the joiners.
inline bool DrawsNothing(char32_t code) {
  return code < 0x20 || code == 0x7F || (code >= 0x61C && (IsBidiFormatting(code) || IsJoiner(code)));
}

// "<< /Type /FontDescriptor /FontName /`name` ... `entries` >>" for `face`: its flags (`symbolic`
// or not), box and metrics, then `entries` (the font file and so on, each with a leading space).
std::string FontDescriptor(const fonts::TrueTypeFace& face, const std::string& name, bool symbolic,
                           const std::string& entries);
// The same for a face known by its metrics and PostScript name.
std::string FontDescriptor(const fonts::DescriptorMetrics& metrics,
                           const std::string& postscript_name, const std::string& name,
                           bool symbolic, const std::string& entries);

// "ABCDEF+`postscript_name`": a subset font's name, its tag made from `bytes` (FNV-1a), so that the
// same subset always gets the same name.
std::string SubsetFontName(std::string_view bytes, const std::string& postscript_name);

// A ToUnicode CMap with `codespace` ("<00> <FF>") and the lines "<code> <unicode>" of `entries`, at
// most 100 a block.
std::string ToUnicodeCMap(std::string_view codespace, const std::vector<std::string>& entries);

// One PDF object of an embedded font. A stream's dictionary holds only its own entries: the writer
// adds /Length and, when it compresses the data, /Filter.
struct FontObject {
  int number = 0;
  std::string dictionary;             // "<< ... >>", or the stream's extra entries.
  std::optional<std::string> stream;  // Uncompressed stream data.
};

class EmbeddedFont {
 public:
  // The number of PDF objects the font writes: the font dictionary and the further ones.
  static constexpr int kObjectCount = 6;

  static base::Result<std::unique_ptr<EmbeddedFont>> Create(std::string_view font_file);

  const fonts::TrueTypeFace& Face() const { return face_; }
  // The glyph that draws `code`: the face's own, or the replacement glyph.
  fonts::GlyphId GlyphFor(char32_t code) const;
  // Advance width in thousandths of the font size, as written into the width array.
  int Advance(fonts::GlyphId glyph) const { return face_.Advance(glyph); }

  // Appends the two-byte codes (glyph ids, big-endian) that draw `utf8`, and notes the glyphs as
  // used, each with the first character it drew. Ill-formed bytes draw the replacement glyph;
  // characters that draw nothing (DrawsNothing) are left out.
  void Encode(std::string_view utf8, std::string& out);
  void NoteUsed(fonts::GlyphId glyph, char32_t code);
  bool Used() const { return !used_.empty(); }

  // "ABCDEF+" and the PostScript name: the tag is derived from the glyphs used, so the same text
  // gives the same file.
  std::string SubsetName() const;

  // The font's objects: the Type0 font dictionary (the one a resource dictionary names) as object
  // `font_object`, then the further ones numbered from `first_further` on (kObjectCount - 1).
  std::vector<FontObject> Objects(int font_object, int first_further) const;

 private:
  explicit EmbeddedFont(fonts::TrueTypeFace face);
  std::string WidthArray() const;
  std::string Descriptor(int font_file, int cid_set) const;
  std::string CidSet() const;
  std::string ToUnicodeMap() const;

  fonts::TrueTypeFace face_;
  fonts::GlyphId replacement_ = 0;
  std::map<fonts::GlyphId, char32_t> used_;  // Glyph -> the first character it drew.
  // The first 256 characters once noted in `used_`: a long report draws them over and over.
  std::bitset<256> latin_noted_;
};

}  // namespace pdf
