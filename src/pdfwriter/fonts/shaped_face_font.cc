/*
 * Shapes text through one OpenType face and writes the font objects for the glyphs that were
 * shown. Shaped turns UTF-8 into hexadecimal glyph codes in placed pieces and records in used_
 * which characters each glyph stands for. WriteObjects later builds the subset, name, widths and
 * ToUnicode map from used_, so it has to run after the text is shaped. Measuring reads the face
 * and leaves used_ alone.
 */
#include "pdfwriter/fonts/shaped_face_font.h"

#include <algorithm>
#include <utility>

#include "base/hex.h"
#include "base/text_encoding.h"
#include "pdfwriter/compression/flate.h"
#include "pdfwriter/fonts/embedded_font_objects.h"
#include "pdfwriter/layout/unicode_text.h"
#include "pdfwriter/output/object_writer.h"

namespace pdf {

ShapedFaceFont::ShapedFaceFont(std::unique_ptr<fonts::OpenTypeFace> face, std::string resource_name)
    : face_(std::move(face)), resource_name_(std::move(resource_name)) {}

// The length takes in the marks, while the width comes from the first code point alone: an e
// followed by U+0301 gives 3 bytes at the width of the e.
GlyphAdvance ShapedFaceFont::Advance(std::string_view text, size_t at) const {
  const size_t end = CharacterEnd(text, at);
  size_t next = at;
  const char32_t code = base::NextCodePoint(text, next);
  const int units = DrawsNothing(code) ? 0 : face_->Advance(face_->GlyphFor(code));
  return GlyphAdvance{end - at, units};
}

long long ShapedFaceFont::Units(std::string_view text) const {
  return face_->ShapedWidth(text, false);
}

void ShapedFaceFont::AppendShowOperand(std::string_view glyph_codes, std::string& out) {
  out.push_back('<');
  out.append(glyph_codes);
  out.push_back('>');
}

// Looks up each character's nominal glyph. The first character whose nominal glyph is this one is
// the answer; failing that, the answer is what remains after dropping those another glyph of the
// cluster draws. For an ffi ligature alone in its cluster, all three letters remain.
std::string ShapedFaceFont::CharactersOf(fonts::GlyphId glyph, std::string_view cluster,
                                         const std::vector<fonts::GlyphId>& cluster_glyphs) const {
  std::string own;
  std::string rest;
  for (size_t at = 0; at < cluster.size();) {
    const size_t start = at;
    const char32_t code = base::NextCodePoint(cluster, at);
    const fonts::GlyphId nominal = face_->GlyphFor(code);
    if (nominal == glyph && own.empty()) own.assign(cluster, start, at - start);
    // Glyph 0 means the face lacks the character, so it does not count as drawn elsewhere and
    // stays in the text.
    const bool drawn_by_another =
        nominal != 0 && nominal != glyph &&
        std::find(cluster_glyphs.begin(), cluster_glyphs.end(), nominal) != cluster_glyphs.end();
    // A character that shows nothing, left out of the glyphs, is no part of its neighbour.
    if (!drawn_by_another && !DrawsNothing(code)) rest.append(cluster, start, at - start);
  }
  return own.empty() ? rest : own;
}

ShapedFaceFont::ShapedRun ShapedFaceFont::Shaped(std::string_view utf8, bool right_to_left) {
  const std::vector<fonts::ShapedGlyph> glyphs = face_->Shape(utf8, right_to_left);
  // Where each cluster's characters end: at the next cluster's start in typed order.
  std::vector<uint32_t> starts;
  starts.reserve(glyphs.size());
  for (const fonts::ShapedGlyph& glyph : glyphs) starts.push_back(glyph.cluster);
  // Clusters can come out of typed order and several glyphs can share one, while the search needs
  // sorted, distinct starts. With starts 0, 3 and 4 in 6 bytes, cluster 0 covers bytes 0 to 2 and
  // cluster 4 runs to the end.
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  auto cluster_text = [&](uint32_t cluster) {
    auto next = std::upper_bound(starts.begin(), starts.end(), cluster);
    const size_t end = next == starts.end() ? utf8.size() : *next;
    return utf8.substr(cluster, end - cluster);
  };

  ShapedRun run;
  std::string copied;  // What the glyphs' characters give, in drawing order.
  long long pen = 0;
  bool open = false;  // Whether the last piece takes further glyphs at their own advances.
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const fonts::ShapedGlyph& glyph = glyphs[i];
    // The first use fixes a glyph's characters for the whole document; later uses take them over
    // even when their cluster differs.
    auto found = used_.find(glyph.glyph);
    if (found == used_.end()) {
      std::vector<fonts::GlyphId> cluster_glyphs;
      for (const fonts::ShapedGlyph& other : glyphs) {
        if (other.cluster == glyph.cluster) cluster_glyphs.push_back(other.glyph);
      }
      found = used_.emplace(glyph.glyph, CharactersOf(glyph.glyph, cluster_text(glyph.cluster),
                                                      cluster_glyphs)).first;
    }
    // Right-to-left glyphs arrive with the last typed first, so each later one goes in front.
    if (right_to_left) {
      copied.insert(0, found->second);
    } else {
      copied.append(found->second);
    }
    const bool moved = glyph.x_offset != 0 || glyph.y_offset != 0;
    const bool own_advance = glyph.advance == face_->Advance(glyph.glyph);
    // With shaped advances 600, 550 and 500, no offsets, and a second glyph whose own advance is
    // 600, the first two share a piece at 0 and the third starts one at 1150.
    if (moved || !open) {
      run.pieces.push_back(PlacedRun{this, static_cast<double>(pen + glyph.x_offset),
                                     static_cast<double>(glyph.y_offset), {}});
    }
    base::AppendHex16(run.pieces.back().text, glyph.glyph);
    // A glyph at its own advance lets the next follow in the same piece.
    open = !moved && own_advance;
    pen += glyph.advance;
  }
  // A glyph noted for a space and later drawn for U+00A0 gives back the space, which makes this
  // false.
  run.copies_as_typed = copied == utf8;
  return run;
}

// The map is sorted by glyph id, so the same glyphs give the same name whatever order the text
// used them in.
std::string ShapedFaceFont::SubsetName() const {
  std::string glyphs;
  for (const auto& entry : used_) {
    glyphs.push_back(static_cast<char>(entry.first & 0xFF));
    glyphs.push_back(static_cast<char>(entry.first >> 8));
  }
  return SubsetFontName(glyphs, face_->PostScriptName());
}

// Consecutive ids share a group: glyphs 3, 4 and 7 with widths 500, 600 and 250 give [3 [500 600]
// 7 [250]].
std::string ShapedFaceFont::WidthArray() const {
  std::string out = "[";
  // Starting at -2 lets glyph 0 open a group; with -1 it would pass for a follower.
  int previous = -2;
  for (const auto& entry : used_) {
    const int glyph = entry.first;
    if (glyph != previous + 1) {
      if (previous >= 0) out.append("] ");
      out.append(std::to_string(glyph)).append(" [");
    } else {
      out.push_back(' ');
    }
    out.append(std::to_string(face_->Advance(entry.first)));
    previous = glyph;
  }
  if (previous >= 0) out.push_back(']');
  out.push_back(']');
  return out;
}

std::string ShapedFaceFont::ToUnicodeMap() const {
  std::vector<std::string> entries;
  for (const auto& [glyph, characters] : used_) {
    if (characters.empty()) continue;
    std::string& entry = entries.emplace_back("<");
    base::AppendHex16(entry, glyph);
    entry.append("> <");
    for (size_t at = 0; at < characters.size();) {
      base::AppendUtf16Hex(entry, base::NextCodePoint(characters, at));
    }
    entry.append(">");
  }
  return ToUnicodeCMap("<0000> <FFFF>", entries);
}

void ShapedFaceFont::WriteObjects(ObjectWriter& writer, int font_object) const {
  const int cid_font = writer.Allocate(), descriptor = writer.Allocate(),
            font_file = writer.Allocate(), cid_set = writer.Allocate(),
            to_unicode = writer.Allocate();
  std::set<fonts::GlyphId> glyphs;
  for (const auto& entry : used_) glyphs.insert(entry.first);
  base::Result<fonts::FaceSubset> subset = face_->Subset(glyphs);
  fonts::FaceSubset program;
  if (subset.ok()) program = std::move(subset).value();
  // The bit set below is sized from kept.back(), which needs an element even when subsetting
  // failed.
  if (program.kept.empty()) program.kept.push_back(0);
  const bool cff = face_->Cff();
  const std::string name = SubsetName();

  writer.Begin(font_object)
      .append("<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
              " /Encoding /Identity-H /DescendantFonts [" + Ref(cid_font) + "] /ToUnicode " +
              Ref(to_unicode) + " >>");
  writer.End();
  writer.Begin(cid_font)
      .append(std::string("<< /Type /Font /Subtype /") + (cff ? "CIDFontType0" : "CIDFontType2") +
              " /BaseFont /" + name +
              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
              " /FontDescriptor " + Ref(descriptor) + " /DW " +
              std::to_string(face_->Advance(0)) + " /W " + WidthArray() +
              (cff ? "" : " /CIDToGIDMap /Identity") + " >>");
  writer.End();
  const std::string file_entry = cff ? " /FontFile3 " : " /FontFile2 ";
  writer.Begin(descriptor)
      .append(FontDescriptor(face_->Metrics(), face_->PostScriptName(), name, true,
                             file_entry + Ref(font_file) + " /CIDSet " + Ref(cid_set)));
  writer.End();

  // One bit per glyph id, high bit first; the size relies on kept ending with its largest id. Ids
  // 0, 3 and 9 make two bytes, 0x90 and 0x40.
  std::string bits(program.kept.back() / 8 + 1, '\0');
  for (fonts::GlyphId glyph : program.kept) bits[glyph / 8] |= static_cast<char>(0x80 >> (glyph % 8));
  const std::string program_entries =
      cff ? std::string(" /Subtype /CIDFontType0C")
          : " /Length1 " + std::to_string(program.program.size());
  const std::string to_unicode_map = ToUnicodeMap();
  FlateCompressor compressor;
  auto stream = [&](int number, std::string_view data, const std::string& entries) {
    std::string_view out = data;
    const bool flate = compressor.Compress(data, out);
    if (!flate) out = data;
    writer.Stream(number, out, flate, entries);
  };
  stream(font_file, program.program, program_entries);
  stream(cid_set, bits, "");
  stream(to_unicode, to_unicode_map, "");
}

}  // namespace pdf
