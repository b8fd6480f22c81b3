// A face from the machine (fonts::OpenTypeFace) as a document's font: text is shaped by HarfBuzz
// and shown as two-byte glyph ids, embedded at save time as a CID-keyed subset made by hb-subset
// (CIDFontType2 with FontFile2 for TrueType outlines, CIDFontType0 with FontFile3/CIDFontType0C for
// CFF), with its widths, CIDSet and a ToUnicode map that gives each glyph the characters it draws
// (a ligature all of them).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/opentype_face.h"
#include "pdfwriter/fonts/font.h"

namespace pdf {

// Contract: measuring never changes the font. The text a page shows with it is not UTF-8 but the
// glyph ids in hexadecimal that Shaped made (four digits each), so AppendShowOperand only wraps
// them; Shaped notes the glyphs as used with the characters they draw.
class ShapedFaceFont final : public Font {
 public:
  // `face` drawn under `resource_name`, a name no other font of the document has.
  ShapedFaceFont(std::unique_ptr<fonts::OpenTypeFace> face, std::string resource_name);

  const fonts::OpenTypeFace& Face() const { return *face_; }

  std::string_view ResourceName() const override { return resource_name_; }
  // One character (a letter with its marks) at its first letter's own advance.
  GlyphAdvance Advance(std::string_view text, size_t at) const override;
  // The shaped width, left to right.
  long long Units(std::string_view text) const override;
  void AppendShowOperand(std::string_view glyph_codes, std::string& out) override;
  void WriteObjects(ObjectWriter& writer, int font_object) const override;

  // `utf8` (one run of one direction) shaped, as pieces each shown at its place: a piece holds
  // glyphs that follow each other at their own advances; a glyph moved by shaping (a mark, a
  // kerned pair) starts a piece of its own. Offsets from the run's origin, in thousandths.
  // Notes the glyphs as used. `copies_as_typed`: the glyphs' characters, read in drawing order
  // (reversed for right to left), give back `utf8`; not so where shaping reordered letters (an
  // Indic vowel sign drawn before its consonant) or one glyph stands for other characters
  // elsewhere.
  struct ShapedRun {
    std::vector<PlacedRun> pieces;
    bool copies_as_typed = true;
  };
  ShapedRun Shaped(std::string_view utf8, bool right_to_left);
  long long Units(std::string_view utf8, bool right_to_left) const {
    return face_->ShapedWidth(utf8, right_to_left);
  }
  bool Used() const { return !used_.empty(); }

 private:
  std::string SubsetName() const;
  std::string WidthArray() const;
  std::string ToUnicodeMap() const;

  std::unique_ptr<fonts::OpenTypeFace> face_;
  std::string resource_name_;
  // The characters (UTF-8) a glyph stands for, for copying: those the face's character map gives
  // it, else, for a glyph shaping made (a ligature, a conjunct, a joined form), the characters of
  // the cluster it first drew that no other glyph of the cluster stands for.
  std::string CharactersOf(fonts::GlyphId glyph, std::string_view cluster,
                           const std::vector<fonts::GlyphId>& cluster_glyphs) const;

  std::map<fonts::GlyphId, std::string> used_;  // Glyph -> the characters (UTF-8) it stands for.
};

}  // namespace pdf
