/*
 * Turns the raw bytes of a font with glyf outlines into lookup data: an advance per glyph, a
 * character map and descriptor metrics. Parse runs four checked steps, any of which ends the parse
 * with an error, and then two readers that cannot fail and fall back to defaults. They reach the
 * bytes through Table, whose records are bounds-checked as the directory is read, and through
 * big-endian readers that give 0 past the end. The header step supplies the scale and the glyph
 * count, so widths and characters must be read after it.
 */
#include "fonts/truetype_face.h"

#include <cmath>

namespace fonts {

uint16_t ReadU16(std::string_view data, size_t offset) {
  if (offset + 2 > data.size()) return 0;
  return static_cast<uint16_t>((static_cast<unsigned char>(data[offset]) << 8) |
                               static_cast<unsigned char>(data[offset + 1]));
}

int16_t ReadS16(std::string_view data, size_t offset) {
  return static_cast<int16_t>(ReadU16(data, offset));
}

// Each half is checked by itself, so a value cut off after two bytes keeps its high half: a final
// 00 01 reads as 0x00010000.
uint32_t ReadU32(std::string_view data, size_t offset) {
  return (static_cast<uint32_t>(ReadU16(data, offset)) << 16) | ReadU16(data, offset + 2);
}

namespace {

base::Status Damaged(std::string_view what) {
  return base::Status::Error("damaged font: " + std::string(what));
}

// Whether a Unicode cmap subtable serves: Windows Unicode BMP or full, or any Unicode platform one.
int CmapPreference(uint16_t platform, uint16_t encoding, uint16_t format) {
  // The result is a rank: format 12 can map every code point and beats format 4, which stops at
  // 0xFFFF; 0 means the subtable is not used.
  if (format == 12 && (platform == 0 || (platform == 3 && encoding == 10))) return 2;
  if (format == 4 && (platform == 0 || (platform == 3 && encoding == 1))) return 1;
  return 0;
}

}  // namespace

base::Result<TrueTypeFace> TrueTypeFace::Parse(std::string_view data) {
  TrueTypeFace face;
  face.data_ = data;
  for (auto step : {&TrueTypeFace::ReadTables, &TrueTypeFace::ReadHeader,
                    &TrueTypeFace::ReadWidths, &TrueTypeFace::ReadCmap}) {
    base::Status status = (face.*step)();
    if (!status.ok()) return status;
  }
  face.ReadDescriptorMetrics();
  face.ReadPostScriptName();
  return face;
}

std::string_view TrueTypeFace::Table(std::string_view tag) const {
  auto found = tables_.find(std::string(tag));
  if (found == tables_.end()) return {};
  // ReadTables admitted only records that lie inside the data, so substr neither throws nor
  // shortens the table.
  return data_.substr(found->second.offset, found->second.length);
}

base::Status TrueTypeFace::ReadTables() {
  if (data_.size() < 12) return Damaged("too short");
  const uint32_t version = ReadU32(data_, 0);
  if (version != 0x00010000 && version != 0x74727565 /* 'true' */) {
    return base::Status::Error("not a TrueType font with glyf outlines");
  }
  const uint16_t count = ReadU16(data_, 4);
  if (12 + 16 * static_cast<size_t>(count) > data_.size()) return Damaged("table directory");
  for (uint16_t i = 0; i < count; ++i) {
    const size_t record = 12 + 16 * static_cast<size_t>(i);
    TableRecord table{ReadU32(data_, record + 8), ReadU32(data_, record + 12)};
    // Added in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits and pass.
    if (static_cast<uint64_t>(table.offset) + table.length > data_.size()) {
      return Damaged("table outside the file");
    }
    // When a tag occurs twice, the later record replaces the earlier one.
    tables_[std::string(data_.substr(record, 4))] = table;
  }
  for (const char* tag : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cmap"}) {
    if (Table(tag).empty()) return Damaged(std::string("no ") + tag + " table");
  }
  return base::Status::Ok();
}

base::Status TrueTypeFace::ReadHeader() {
  const std::string_view head = Table("head");
  if (head.size() < 54) return Damaged("head");
  units_per_em_ = ReadU16(head, 18);
  // Scale divides by this value.
  if (units_per_em_ == 0) return Damaged("units per em");
  long_loca_ = ReadS16(head, 50) == 1;
  const std::string_view maxp = Table("maxp");
  if (maxp.size() < 6) return Damaged("maxp");
  glyph_count_ = ReadU16(maxp, 4);
  const size_t loca_entry = long_loca_ ? 4 : 2;
  // Glyph g runs from entry g to entry g + 1, hence one entry more than there are glyphs: 100
  // glyphs with short offsets need 202 bytes.
  if (Table("loca").size() < loca_entry * (static_cast<size_t>(glyph_count_) + 1)) {
    return Damaged("loca");
  }
  return base::Status::Ok();
}

// With 2048 units per em, 1229 font units give 600.1 and so 600; halves round away from zero.
int TrueTypeFace::Scale(int font_units) const {
  return static_cast<int>(std::lround(font_units * 1000.0 / units_per_em_));
}

base::Status TrueTypeFace::ReadWidths() {
  const std::string_view hhea = Table("hhea");
  const std::string_view hmtx = Table("hmtx");
  if (hhea.size() < 36) return Damaged("hhea");
  const size_t metrics = ReadU16(hhea, 34);
  // Each metric takes four bytes, the advance first. Zero metrics must be refused, because metrics
  // - 1 below would wrap around.
  if (metrics == 0 || hmtx.size() < 4 * metrics) return Damaged("hmtx");
  advances_.resize(static_cast<size_t>(glyph_count_));
  for (size_t g = 0; g < advances_.size(); ++g) {
    // Glyphs past the last metric share its advance.
    advances_[g] = Scale(ReadU16(hmtx, 4 * std::min(g, metrics - 1)));
  }
  return base::Status::Ok();
}

base::Status TrueTypeFace::ReadCmap() {
  const std::string_view cmap = Table("cmap");
  const uint16_t count = ReadU16(cmap, 2);
  size_t best_offset = 0;
  int best = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t record = 4 + 8 * static_cast<size_t>(i);
    const uint32_t offset = ReadU32(cmap, record + 4);
    const int preference =
        CmapPreference(ReadU16(cmap, record), ReadU16(cmap, record + 2), ReadU16(cmap, offset));
    // Strictly greater, so the first of several subtables with equal rank wins.
    if (preference > best) best = preference, best_offset = offset;
  }
  if (best == 0) return Damaged("no Unicode cmap");
  // A nonzero format was read at this offset, so it lies inside the table and substr cannot throw.
  const std::string_view sub = cmap.substr(best_offset);
  auto add = [&](char32_t code, uint32_t glyph) {
    if (glyph != 0 && glyph < static_cast<uint32_t>(glyph_count_)) {
      // The first mapping of a character stands. The direct table is written only when the map
      // took the entry, which keeps the two in agreement.
      const bool added = cmap_.emplace(code, static_cast<GlyphId>(glyph)).second;
      if (added && code < latin_glyphs_.size()) latin_glyphs_[code] = static_cast<GlyphId>(glyph);
    }
  };
  if (best == 2) {
    const uint32_t groups = ReadU32(sub, 12);
    if (16 + 12 * static_cast<uint64_t>(groups) > sub.size()) return Damaged("cmap format 12");
    for (uint32_t i = 0; i < groups; ++i) {
      const size_t group = 16 + 12 * static_cast<size_t>(i);
      const uint32_t first = ReadU32(sub, group), last = ReadU32(sub, group + 4);
      const uint32_t glyph = ReadU32(sub, group + 8);
      // The cap on last also bounds the loop below: with last at 0xFFFFFFFF, code would wrap to 0
      // and never pass it.
      if (last < first || last > 0x10FFFF) return Damaged("cmap format 12 group");
      for (uint32_t code = first; code <= last; ++code) add(code, glyph + (code - first));
    }
    return base::Status::Ok();
  }
  const size_t segments = ReadU16(sub, 6) / 2;
  // Four parallel arrays of two-byte values, with two spare bytes after the first. Three segments
  // put ends at 14, starts at 22, deltas at 28 and ranges at 34.
  const size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments;
  const size_t ranges = deltas + 2 * segments;
  if (ranges + 2 * segments > sub.size()) return Damaged("cmap format 4");
  for (size_t s = 0; s < segments; ++s) {
    const uint32_t first = ReadU16(sub, starts + 2 * s), last = ReadU16(sub, ends + 2 * s);
    const uint16_t delta = ReadU16(sub, deltas + 2 * s);
    const uint16_t range = ReadU16(sub, ranges + 2 * s);
    // 0xFFFF is left out because the closing segment of a format 4 subtable uses it as an end
    // marker.
    for (uint32_t code = first; code <= last && code != 0xFFFF; ++code) {
      uint32_t glyph = 0;
      if (range == 0) {
        // The delta works modulo 65536, so it can also subtract: code 0x41 with delta 0xFFE3 gives
        // 0x10024, masked to glyph 0x24.
        glyph = (code + delta) & 0xFFFF;
      } else {
        // The range offset counts from the position of its own entry: an entry at 40 holding 8
        // puts the fourth character of the segment at 40 + 8 + 6 = 54. A position past the end
        // reads as glyph 0.
        const size_t at = ranges + 2 * s + range + 2 * (code - first);
        glyph = ReadU16(sub, at);
        // A stored 0 means no glyph, so the delta must not turn it into a real one.
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      add(code, glyph);
    }
  }
  return base::Status::Ok();
}

GlyphId TrueTypeFace::GlyphFor(char32_t code) const {
  if (code < latin_glyphs_.size()) return latin_glyphs_[code];
  auto found = cmap_.find(code);
  return found == cmap_.end() ? 0 : found->second;
}

int TrueTypeFace::Advance(GlyphId glyph) const {
  return glyph < advances_.size() ? advances_[glyph] : 0;
}

void TrueTypeFace::ReadDescriptorMetrics() {
  const std::string_view head = Table("head");
  for (int i = 0; i < 4; ++i) metrics_.bbox[i] = Scale(ReadS16(head, 36 + 2 * i));
  const std::string_view hhea = Table("hhea");
  metrics_.ascent = Scale(ReadS16(hhea, 4));
  metrics_.descent = Scale(ReadS16(hhea, 6));
  // The ascent stands in for the cap height unless an OS/2 table of version 2 or later, long
  // enough to hold the field, replaces it.
  metrics_.cap_height = metrics_.ascent;
  const std::string_view os2 = Table("OS/2");
  if (os2.size() >= 90 && ReadU16(os2, 0) >= 2) metrics_.cap_height = Scale(ReadS16(os2, 88));
  if (os2.size() >= 6) metrics_.bold = ReadU16(os2, 4) >= 600;
  const std::string_view post = Table("post");
  if (post.size() >= 16) {
    // Signed 16.16 fixed point: 0xFFF40000 is -12.0 degrees.
    metrics_.italic_angle = static_cast<int32_t>(ReadU32(post, 4)) / 65536.0;
    metrics_.fixed_pitch = ReadU32(post, 12) != 0;
  }
}

// The PostScript name (name id 6), in its Macintosh Roman or Windows UTF-16 record; only the
// characters PDF names may carry plainly are kept.
void TrueTypeFace::ReadPostScriptName() {
  const std::string_view name = Table("name");
  const uint16_t count = ReadU16(name, 2);
  const size_t strings = ReadU16(name, 4);
  for (uint16_t i = 0; i < count && postscript_name_.empty(); ++i) {
    const size_t record = 6 + 12 * static_cast<size_t>(i);
    if (ReadU16(name, record + 6) != 6) continue;
    const uint16_t platform = ReadU16(name, record);
    const size_t length = ReadU16(name, record + 8), offset = ReadU16(name, record + 10);
    // A string reaching outside the table is passed over and the search goes on, since a bad name
    // is no reason to refuse the font.
    if (strings + offset + length > name.size()) continue;
    const std::string_view text = name.substr(strings + offset, length);
    // UTF-16 records are big-endian, so the loop starts at byte 1 and looks at the low byte of
    // each pair; single-byte records start at 0.
    const size_t step = platform == 3 || platform == 0 ? 2 : 1;
    for (size_t at = step - 1; at < text.size(); at += step) {
      const char c = text[at];
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
        postscript_name_.push_back(c);
      }
    }
  }
  if (postscript_name_.empty()) postscript_name_ = "Embedded";
}

}  // namespace fonts
