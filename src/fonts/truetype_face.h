// A TrueType font program read for embedding: its tables, the character-to-glyph map (cmap formats
// 4 and 12), advance widths (hmtx) and the metrics a PDF font descriptor needs. The face keeps a view
// of the font bytes, which must outlive it (the bundled faces are static data).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/status.h"

namespace fonts {

using GlyphId = uint16_t;

// One entry of the table directory.
struct TableRecord {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// Metrics in thousandths of the font size (the PDF text space unit), as a font descriptor gives them.
struct DescriptorMetrics {
  int bbox[4] = {0, 0, 0, 0};  // xMin yMin xMax yMax
  int ascent = 0;
  int descent = 0;
  int cap_height = 0;
  double italic_angle = 0;
  bool fixed_pitch = false;
  bool bold = false;
};

class TrueTypeFace {
 public:
  // Reads the tables of a TrueType (glyf-outline) font; an OpenType font with CFF outlines, a
  // collection or a damaged file is refused.
  static base::Result<TrueTypeFace> Parse(std::string_view data);

  std::string_view Data() const { return data_; }
  // The bytes of table `tag` (e.g. "glyf"), or an empty view when the font has none.
  std::string_view Table(std::string_view tag) const;
  const std::map<std::string, TableRecord>& Tables() const { return tables_; }

  // The glyph of character `code`, or 0 (.notdef) when the font has none.
  GlyphId GlyphFor(char32_t code) const;
  bool HasGlyphFor(char32_t code) const { return GlyphFor(code) != 0; }
  // Advance width of `glyph` in thousandths of the font size, rounded to the nearest whole unit
  // (the same number goes into the PDF width array, so layout and viewer agree).
  int Advance(GlyphId glyph) const;
  int GlyphCount() const { return glyph_count_; }
  bool LongLoca() const { return long_loca_; }
  const std::string& PostScriptName() const { return postscript_name_; }
  const DescriptorMetrics& Metrics() const { return metrics_; }

 private:
  base::Status ReadTables();
  base::Status ReadHeader();
  base::Status ReadWidths();
  base::Status ReadCmap();
  void ReadDescriptorMetrics();
  void ReadPostScriptName();
  int Scale(int font_units) const;

  std::string_view data_;
  std::map<std::string, TableRecord> tables_;
  std::unordered_map<char32_t, GlyphId> cmap_;
  // The same mapping for the first 256 code points, looked up directly: nearly every letter a
  // report draws is among them.
  std::array<GlyphId, 256> latin_glyphs_{};
  std::vector<int> advances_;  // Per glyph, in thousandths.
  int units_per_em_ = 1000;
  int glyph_count_ = 0;
  bool long_loca_ = false;
  std::string postscript_name_;
  DescriptorMetrics metrics_;
};

// Big-endian readers over font bytes; reads past the end give 0 (callers check lengths first).
uint16_t ReadU16(std::string_view data, size_t offset);
int16_t ReadS16(std::string_view data, size_t offset);
uint32_t ReadU32(std::string_view data, size_t offset);

}  // namespace fonts
