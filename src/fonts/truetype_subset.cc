/*
 * Writes a new font file in which glyph numbers stay put and only the wanted outlines remain. The
 * used set is first widened to the components that composite glyphs draw, then glyf and loca are
 * rebuilt from it, while the other kept tables are copied, with post and head adjusted. The
 * directory and the table data are laid out last, in the same sorted order and with the same
 * padding. The code relies on a face that passed TrueTypeFace::Parse, which checked the sizes of
 * head and loca.
 */
#include "fonts/truetype_subset.h"

#include <array>
#include <vector>

namespace fonts {
namespace {

// Composite glyph flags.
constexpr uint16_t kArgsAreWords = 0x0001;
// At most one of the three scale flags is honoured per component; they add 2, 4 or 8 bytes to its
// record.
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;

constexpr std::array<const char*, 12> kKeptTables = {
    "OS/2", "cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};

// A half-open byte range within glyf; equal ends mean a glyph without an outline.
struct GlyphSpan {
  uint32_t begin = 0;
  uint32_t end = 0;
};

GlyphSpan GlyphBytes(const TrueTypeFace& face, GlyphId glyph) {
  const std::string_view loca = face.Table("loca");
  GlyphSpan span;
  if (face.LongLoca()) {
    span = {ReadU32(loca, 4 * size_t{glyph}), ReadU32(loca, 4 * size_t{glyph} + 4)};
  } else {
    // Short entries hold half the byte offset, so an entry of 150 means byte 300.
    span = {2u * ReadU16(loca, 2 * size_t{glyph}), 2u * ReadU16(loca, 2 * size_t{glyph} + 2)};
  }
  const uint32_t size = static_cast<uint32_t>(face.Table("glyf").size());
  // A span that is reversed or leaves glyf becomes empty, so callers can take end - begin and
  // substr without a range check.
  if (span.end > size || span.begin > span.end) return {};
  return span;
}

// The component glyph ids of a composite glyph (none for a simple one).
std::vector<GlyphId> Components(const TrueTypeFace& face, GlyphId glyph) {
  const GlyphSpan span = GlyphBytes(face, glyph);
  const std::string_view data = face.Table("glyf").substr(span.begin, span.end - span.begin);
  std::vector<GlyphId> components;
  // The glyph header is ten bytes and opens with the contour count, which is negative for a
  // composite glyph.
  if (data.size() < 10 || ReadS16(data, 0) >= 0) return components;
  size_t at = 10;
  // Set beforehand so that the loop reads the first component; from then on each record says
  // whether another follows.
  uint16_t flags = kMoreComponents;
  while ((flags & kMoreComponents) && at + 4 <= data.size()) {
    flags = ReadU16(data, at);
    components.push_back(ReadU16(data, at + 2));
    // Flags and glyph id take four bytes, the two arguments four or two. A record with word
    // arguments and a single scale is 4 + 4 + 2 = 10 bytes long.
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale) at += 2;
    else if (flags & kHaveXYScale) at += 4;
    else if (flags & kHaveTwoByTwo) at += 8;
  }
  return components;
}

void AppendU16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

void AppendU32(std::string& out, uint32_t value) {
  AppendU16(out, value >> 16);
  AppendU16(out, value & 0xFFFF);
}

void PutU32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// Sums big-endian 32-bit words modulo 2^32, as if the data were padded with zeros: 00 00 00 01 02
// gives 1 + 0x02000000 = 0x02000001.
uint32_t Checksum(std::string_view data) {
  uint32_t sum = 0;
  for (size_t at = 0; at < data.size(); at += 4) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) {
      word = (word << 8) | (at + i < data.size() ? static_cast<unsigned char>(data[at + i]) : 0);
    }
    sum += word;
  }
  return sum;
}

// The new glyf and loca (long offsets) tables: used glyphs keep their bytes, others become empty.
void BuildGlyphTables(const TrueTypeFace& face, const std::set<GlyphId>& kept, std::string& glyf,
                      std::string& loca) {
  const std::string_view source = face.Table("glyf");
  for (int glyph = 0; glyph < face.GlyphCount(); ++glyph) {
    // The offset is written before the glyph is tested, so a dropped glyph gets the same offset as
    // its successor and thus zero length.
    AppendU32(loca, static_cast<uint32_t>(glyf.size()));
    if (!kept.count(static_cast<GlyphId>(glyph))) continue;
    const GlyphSpan span = GlyphBytes(face, static_cast<GlyphId>(glyph));
    glyf.append(source.substr(span.begin, span.end - span.begin));
    while (glyf.size() % 4 != 0) glyf.push_back('\0');
  }
  // The closing entry gives the last glyph its end.
  AppendU32(loca, static_cast<uint32_t>(glyf.size()));
}

// post version 3: the header alone, without glyph names.
std::string PostWithoutNames(std::string_view post) {
  std::string out(post.substr(0, std::min<size_t>(post.size(), 32)));
  // A shorter post table is filled with zeros to the full 32-byte header.
  out.resize(32, '\0');
  PutU32(out, 0, 0x00030000);
  return out;
}

}  // namespace

std::set<GlyphId> CloseOverComponents(const TrueTypeFace& face, const std::set<GlyphId>& used) {
  std::set<GlyphId> kept;
  std::vector<GlyphId> pending(used.begin(), used.end());
  pending.push_back(0);
  while (!pending.empty()) {
    const GlyphId glyph = pending.back();
    pending.pop_back();
    // Ids the face does not have are dropped. Skipping glyphs already inserted also ends the walk
    // when composites refer to each other in a circle.
    if (glyph >= face.GlyphCount() || !kept.insert(glyph).second) continue;
    for (GlyphId component : Components(face, glyph)) {
      if (!kept.count(component)) pending.push_back(component);
    }
  }
  return kept;
}

std::string SubsetKeepingGlyphIds(const TrueTypeFace& face, const std::set<GlyphId>& used,
                                  bool keep_cmap) {
  const std::set<GlyphId> kept = CloseOverComponents(face, used);
  std::map<std::string, std::string> tables;
  for (const char* tag : kKeptTables) {
    const std::string_view data = face.Table(tag);
    if (!data.empty()) tables[tag] = std::string(data);
  }
  if (keep_cmap) tables["cmap"] = std::string(face.Table("cmap"));
  // Emptied first because BuildGlyphTables appends to both strings.
  tables["loca"].clear();
  tables["glyf"].clear();
  BuildGlyphTables(face, kept, tables["glyf"], tables["loca"]);
  if (tables.count("post")) tables["post"] = PostWithoutNames(tables["post"]);
  std::string& head = tables["head"];
  head[50] = 0, head[51] = 1;  // Long loca offsets.
  PutU32(head, 8, 0);          // checkSumAdjustment, set once the whole file is known.

  const uint16_t count = static_cast<uint16_t>(tables.size());
  uint16_t power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  std::string out;
  AppendU32(out, 0x00010000);
  AppendU16(out, count);
  // The directory's search fields come from the largest power of two not above the count: 12
  // tables give 8, so 128, 3 and 192 - 128 = 64.
  AppendU16(out, power * 16);
  AppendU16(out, log2);
  AppendU16(out, count * 16 - power * 16);
  uint32_t offset = 12 + 16 * count;
  for (const auto& [tag, data] : tables) {  // std::map keeps the tags sorted, as required.
    out.append(tag);
    AppendU32(out, Checksum(data));
    AppendU32(out, offset);
    AppendU32(out, static_cast<uint32_t>(data.size()));
    // The directory records the true length while offsets advance in steps of four: a 10-byte
    // table moves the next one by 12. The padding in the writing loop below must match.
    offset += static_cast<uint32_t>((data.size() + 3) & ~size_t{3});
  }
  size_t head_at = 0;
  for (const auto& [tag, data] : tables) {
    if (tag == "head") head_at = out.size();
    out.append(data);
    while (out.size() % 4 != 0) out.push_back('\0');
  }
  // The file is summed while the adjustment field is still zero; storing the difference makes the
  // whole file sum to 0xB1B0AFBA. The directory's checksum for head likewise counts the field as
  // zero.
  PutU32(out, head_at + 8, 0xB1B0AFBA - Checksum(out));
  return out;
}

}  // namespace fonts
