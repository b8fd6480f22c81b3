/*
 * Turns a TrueType face and the glyphs that text has used into the PDF objects of an embedded
 * subset font. Encode maps characters to glyph ids, writes them as two-byte codes and records them
 * in used_. Objects then derives the font program, widths, CIDSet, ToUnicode map and subset name
 * from that same record. It must therefore run after the last text is encoded, or later glyphs
 * would be absent from the subset.
 */
#include "pdfwriter/fonts/embedded_font_objects.h"

#include <algorithm>
#include <cstdio>

#include "base/hex.h"
#include "base/text_encoding.h"
#include "fonts/truetype_subset.h"

namespace pdf {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kWhiteSquare = 0x25A1;

// Font descriptor flags.
constexpr int kFixedPitch = 1;
constexpr int kSerif = 2;
constexpr int kSymbolic = 4;
constexpr int kNonsymbolic = 32;
constexpr int kItalic = 64;

std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

// The character as UTF-16 code units in hexadecimal, as ToUnicode maps write them.
std::string Utf16Hex(char32_t code) {
  std::string out;
  base::AppendUtf16Hex(out, code);
  return out;
}

}  // namespace

bool IsBidiFormatting(char32_t code) {
  // The lone marks are compared one by one; the embedding, override and isolate controls form
  // ranges with both ends included.
  return code == 0x61C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

base::Result<std::unique_ptr<EmbeddedFont>> EmbeddedFont::Create(std::string_view font_file) {
  // A font file that does not parse gives its error status to the caller and no font is made.
  base::Result<fonts::TrueTypeFace> face = fonts::TrueTypeFace::Parse(font_file);
  if (!face.ok()) return face.status();
  return std::unique_ptr<EmbeddedFont>(new EmbeddedFont(std::move(face).value()));
}

EmbeddedFont::EmbeddedFont(fonts::TrueTypeFace face) : face_(std::move(face)) {
  // The bundled faces have no U+FFFD and an empty .notdef; the white square is visible in them.
  for (char32_t code : {kReplacementCharacter, kWhiteSquare}) {
    // Glyph 0 is .notdef, which a face returns for a character it lacks. If both candidates are
    // absent, replacement_ stays 0 and missing letters show as .notdef.
    replacement_ = face_.GlyphFor(code);
    if (replacement_ != 0) break;
  }
}

fonts::GlyphId EmbeddedFont::GlyphFor(char32_t code) const {
  const fonts::GlyphId glyph = face_.GlyphFor(code);
  return glyph != 0 ? glyph : replacement_;
}

void EmbeddedFont::NoteUsed(fonts::GlyphId glyph, char32_t code) {
  // A shortcut for frequent low codes: the second "A" returns here, before any lookup in the face
  // or in used_.
  if (code < latin_noted_.size()) {
    if (latin_noted_.test(code)) return;
    // Marked under the character as it came in, before the next step may change it; otherwise a
    // missing low character would be looked up again each time.
    latin_noted_.set(code);
  }
  // A glyph standing in for a missing letter reads back as the replacement character.
  if (!face_.HasGlyphFor(code)) code = kReplacementCharacter;
  used_.emplace(glyph, code);
}

void EmbeddedFont::Encode(std::string_view utf8, std::string& out) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t code = base::NextCodePoint(utf8, pos);
    // Skipped before NoteUsed, so characters that draw nothing add no glyph to the subset.
    if (DrawsNothing(code)) continue;
    const fonts::GlyphId glyph = code == base::kInvalidCodePoint ? replacement_ : GlyphFor(code);
    NoteUsed(glyph, code);
    // High byte first, as the Identity-H encoding reads codes: glyph 0x0123 becomes the bytes 01
    // 23.
    out.push_back(static_cast<char>(glyph >> 8));
    out.push_back(static_cast<char>(glyph & 0xFF));
  }
}

std::string SubsetFontName(std::string_view bytes, const std::string& postscript_name) {
  // The hash depends on the bytes and their order alone, so the same input gives the same tag in
  // every run. Unsigned overflow simply wraps, and empty input still yields a tag.
  uint64_t hash = 1469598103934665603ull;
  for (char c : bytes) {
    // Without the cast, a byte above 127 could be sign-extended and change the upper bits of the
    // hash, depending on the platform.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  std::string tag;
  // PDF marks a subset by six capital letters and a plus sign. The letters are base 26 digits,
  // lowest first: a hash of 27 would give BBAAAA.
  for (int i = 0; i < 6; ++i, hash /= 26) tag.push_back(static_cast<char>('A' + hash % 26));
  return tag + "+" + postscript_name;
}

std::string ToUnicodeCMap(std::string_view codespace, const std::vector<std::string>& entries) {
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n";
  out.append(codespace).append("\nendcodespacerange\n");
  // A bfchar block may hold at most 100 entries, so 250 are written as blocks of 100, 100 and 50.
  // No entries means no block.
  for (size_t from = 0; from < entries.size(); from += 100) {
    const size_t count = std::min<size_t>(100, entries.size() - from);
    out.append(std::to_string(count)).append(" beginbfchar\n");
    for (size_t i = from; i < from + count; ++i) out.append(entries[i]).push_back('\n');
    out.append("endbfchar\n");
  }
  out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
  return out;
}

std::string EmbeddedFont::SubsetName() const {
  // Over the glyph ids used, low byte first.
  std::string glyphs;
  for (const auto& entry : used_) {
    glyphs.push_back(static_cast<char>(entry.first & 0xFF));
    glyphs.push_back(static_cast<char>(entry.first >> 8));
  }
  // Objects and Descriptor each call this and must get the same name, since the font's BaseFont
  // and the descriptor's FontName have to agree.
  return SubsetFontName(glyphs, face_.PostScriptName());
}

// "[first [w w ...] first [w ...]]" with one group per run of consecutive glyph ids.
std::string EmbeddedFont::WidthArray() const {
  std::string out = "[";
  // Starting at -2 makes glyph 0 open a group of its own; with -1 it would pass for the
  // continuation of a run.
  int previous = -2;
  for (const auto& [glyph, code] : used_) {
    // Runs are found only if used_ yields the glyphs in ascending order. Glyphs 3, 4 and 9 with
    // widths 500, 600 and 700 give "[3 [500 600] 9 [700]]"; no glyphs give "[]".
    if (glyph != previous + 1) {
      if (previous >= 0) out.append("] ");
      out.append(std::to_string(glyph)).append(" [");
    } else {
      out.push_back(' ');
    }
    out.append(std::to_string(Advance(glyph)));
    previous = glyph;
  }
  if (previous >= 0) out.push_back(']');
  out.push_back(']');
  return out;
}

std::string FontDescriptor(const fonts::DescriptorMetrics& m, const std::string& postscript_name,
                           const std::string& name, bool symbolic, const std::string& entries) {
  // Exactly one of these two flags is set, as PDF requires. A symbolic, italic serif face ends up
  // with 4 + 2 + 64 = 70.
  int flags = symbolic ? kSymbolic : kNonsymbolic;
  if (m.fixed_pitch) flags |= kFixedPitch;
  // Judged from the face's own name; the tagged subset name is used only for FontName.
  if (postscript_name.find("Serif") != std::string::npos) flags |= kSerif;
  if (m.italic_angle != 0) flags |= kItalic;
  char angle[32];
  std::snprintf(angle, sizeof angle, "%g", m.italic_angle);
  std::string out = "<< /Type /FontDescriptor /FontName /" + name;
  out += " /Flags " + std::to_string(flags) + " /FontBBox [" + std::to_string(m.bbox[0]) + " " +
         std::to_string(m.bbox[1]) + " " + std::to_string(m.bbox[2]) + " " +
         std::to_string(m.bbox[3]) + "] /ItalicAngle " + angle;
  out += " /Ascent " + std::to_string(m.ascent) + " /Descent " + std::to_string(m.descent) +
         " /CapHeight " + std::to_string(m.cap_height) + " /StemV " +
         std::to_string(m.bold ? 140 : 80);
  // The extra entries are appended as they are, so they must bring their own leading space.
  return out + entries + " >>";
}

std::string FontDescriptor(const fonts::TrueTypeFace& face, const std::string& name, bool symbolic,
                           const std::string& entries) {
  return FontDescriptor(face.Metrics(), face.PostScriptName(), name, symbolic, entries);
}

std::string EmbeddedFont::Descriptor(int font_file, int cid_set) const {
  return FontDescriptor(face_, SubsetName(), true,
                        " /FontFile2 " + Ref(font_file) + " /CIDSet " + Ref(cid_set));
}

// One bit per CID from 0 up to the highest used, the first CID in the high bit of the first byte.
std::string EmbeddedFont::CidSet() const {
  // Every glyph the subset program holds: the used ones, their components and .notdef.
  std::set<fonts::GlyphId> used;
  for (const auto& entry : used_) used.insert(entry.first);
  // Since .notdef is among the kept glyphs, the set is not empty and its last element can be read
  // even when no text was shown.
  const std::set<fonts::GlyphId> kept = CloseOverComponents(face_, used);
  // With glyphs 0 and 10 kept, 10 / 8 + 1 gives 2 bytes: glyph 0 sets 0x80 in the first and glyph
  // 10 sets 0x20 in the second.
  std::string bits(*kept.rbegin() / 8 + 1, '\0');
  for (fonts::GlyphId glyph : kept) bits[glyph / 8] |= static_cast<char>(0x80 >> (glyph % 8));
  return bits;
}

std::string EmbeddedFont::ToUnicodeMap() const {
  std::vector<std::string> entries;
  for (const auto& [glyph, code] : used_) {
    // Glyph 0x24 standing for "A" becomes "<0024> <0041>".
    std::string& entry = entries.emplace_back("<");
    base::AppendHex16(entry, glyph);
    entry.append("> <").append(Utf16Hex(code)).append(">");
  }
  // The code space is two bytes wide to match the codes that Encode writes.
  return ToUnicodeCMap("<0000> <FFFF>", entries);
}

std::vector<FontObject> EmbeddedFont::Objects(int font_object, int first_further) const {
  std::set<fonts::GlyphId> glyphs;
  for (const auto& entry : used_) glyphs.insert(entry.first);
  // Glyph ids must survive subsetting: the pages already hold them as codes, and the identity
  // CIDToGIDMap below uses each code directly as a glyph id.
  std::string program = fonts::SubsetKeepingGlyphIds(face_, glyphs);

  // The caller must have reserved first_further and the four numbers after it, as the objects
  // refer to each other by these numbers.
  const int type0 = font_object, cid_font = first_further, descriptor = first_further + 1,
            font_file = first_further + 2, cid_set = first_further + 3,
            to_unicode = first_further + 4;
  const std::string name = SubsetName();
  std::vector<FontObject> objects;
  objects.push_back({type0,
                     "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                         " /Encoding /Identity-H /DescendantFonts [" + Ref(cid_font) +
                         "] /ToUnicode " + Ref(to_unicode) + " >>",
                     std::nullopt});
  // DW, the width for glyphs not listed in W, is that of glyph 0.
  objects.push_back({cid_font,
                     "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement "
                         "0 >> /FontDescriptor " +
                         Ref(descriptor) + " /DW " + std::to_string(Advance(0)) + " /W " +
                         WidthArray() + " /CIDToGIDMap /Identity >>",
                     std::nullopt});
  objects.push_back({descriptor, Descriptor(font_file, cid_set), std::nullopt});
  // Length1 is the size of the uncompressed program, and it is taken before the program is moved
  // away on the next step.
  const std::string length1 = " /Length1 " + std::to_string(program.size());
  objects.push_back({font_file, length1, std::move(program)});
  objects.push_back({cid_set, "", CidSet()});
  objects.push_back({to_unicode, "", ToUnicodeMap()});
  return objects;
}

}  // namespace pdf
