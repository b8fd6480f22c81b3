// A face from a font file on the machine (TrueType or CFF outlines, alone or in a collection),
// read through HarfBuzz: which characters it covers, its glyph advances, text shaped with it, the
// metrics a PDF font descriptor needs, and a subset of its glyphs for embedding (hb-subset).
//
// Contract: the font file is mapped, not copied, and stays mapped while the face lives; a file over
// the size limit is refused unread, and a damaged one is refused with a message naming it, never
// read past its end (HarfBuzz checks every table before using it). Widths and positions are in
// thousandths of the font size, rounded to whole units, the same numbers the PDF width array gives.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "fonts/truetype_face.h"

namespace fonts {

// The largest font file read (Noto Sans CJK's collection is 19 MB).
inline constexpr uint64_t kMaxFaceFileBytes = 64ull << 20;

// One glyph of shaped text: `cluster` is the byte offset, in the text shaped, of the first
// character it draws; `advance` moves the pen, the offsets move the glyph from the pen.
struct ShapedGlyph {
  GlyphId glyph = 0;
  uint32_t cluster = 0;
  int advance = 0;
  int x_offset = 0;
  int y_offset = 0;
};

// A subset font program: `program` is the whole font file for TrueType outlines, the bare CFF table
// for CFF outlines; `kept` lists every glyph it holds (glyph ids unchanged), .notdef included.
struct FaceSubset {
  std::string program;
  bool cff = false;
  std::vector<GlyphId> kept;
};

class OpenTypeFace {
 public:
  // Face `index` of the font file at `path` (UTF-8 on Windows, bytes elsewhere).
  static base::Result<std::unique_ptr<OpenTypeFace>> Open(const std::string& path, unsigned index,
                                                          uint64_t max_bytes = kMaxFaceFileBytes);
  // Face `index` of font bytes held by the caller, which must outlive the face.
  static base::Result<std::unique_ptr<OpenTypeFace>> FromBytes(std::string_view data,
                                                               unsigned index);
  // How many faces the font file at `path` holds (1 for a single face, 0 for no font file).
  static base::Result<unsigned> FaceCount(const std::string& path,
                                          uint64_t max_bytes = kMaxFaceFileBytes);
  ~OpenTypeFace();
  OpenTypeFace(const OpenTypeFace&) = delete;
  OpenTypeFace& operator=(const OpenTypeFace&) = delete;

  // The glyph the face's character map gives `code`, or 0 when it has none.
  GlyphId GlyphFor(char32_t code) const;
  bool Covers(char32_t code) const { return GlyphFor(code) != 0; }
  int Advance(GlyphId glyph) const;
  int GlyphCount() const { return glyph_count_; }
  bool Cff() const { return cff_; }

  // `utf8` shaped as one run in one direction (script and language guessed from the text): the
  // glyphs left to right as drawn (a right-to-left run comes out in visual order).
  std::vector<ShapedGlyph> Shape(std::string_view utf8, bool right_to_left) const;
  // The width of the shaped run.
  long long ShapedWidth(std::string_view utf8, bool right_to_left) const;

  // A subset holding `glyphs` (and what they are built from), glyph ids kept, without the layout
  // and hinting tables: the PDF reaches glyphs by id and shaping is done.
  base::Result<FaceSubset> Subset(const std::set<GlyphId>& glyphs) const;

  const std::string& PostScriptName() const { return postscript_name_; }
  // The family the face says it belongs to ("Noto Sans CJK SC").
  const std::string& FamilyName() const { return family_name_; }
  const DescriptorMetrics& Metrics() const { return metrics_; }

 private:
  struct Handles;
  OpenTypeFace();
  static base::Result<std::unique_ptr<OpenTypeFace>> FromBlob(void* blob, unsigned index,
                                                              const std::string& what);
  void ReadNamesAndMetrics();
  bool KeepsIgnorables(std::string_view utf8) const;

  std::unique_ptr<Handles> hb_;
  int glyph_count_ = 0;
  bool cff_ = false;
  std::string postscript_name_;
  std::string family_name_;
  DescriptorMetrics metrics_;
};

}  // namespace fonts
