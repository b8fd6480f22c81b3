/*
 * Draws Windows-1252 text with a TrueType face through tables filled once at construction: each
 * byte's character, glyph and width. Measuring only reads those tables, and WriteObjects derives
 * the width array, the ToUnicode map and the subset from them. Since showing text changes nothing,
 * the objects come out the same whatever the pages show.
 */
#include "pdfwriter/fonts/win_ansi_face_font.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "base/hex.h"
#include "base/text_encoding.h"
#include "fonts/truetype_subset.h"
#include "pdfwriter/compression/flate.h"
#include "pdfwriter/fonts/embedded_font_objects.h"
#include "pdfwriter/output/object_writer.h"
#include "pdfwriter/page/content_stream.h"

namespace pdf {
namespace {

// The codes the width array covers: from the space on, as in the standard fonts' encoding.
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;

}  // namespace

// A file that does not parse returns the parser's status, so a font object exists only with a
// parsed face.
base::Result<std::unique_ptr<WinAnsiFaceFont>> WinAnsiFaceFont::Create(std::string_view font_file) {
  base::Result<fonts::TrueTypeFace> face = fonts::TrueTypeFace::Parse(font_file);
  if (!face.ok()) return face.status();
  return std::unique_ptr<WinAnsiFaceFont>(new WinAnsiFaceFont(std::move(face).value()));
}

// The resource name is read from face_, not from the moved-from parameter, so face_ has to stay
// declared before resource_name_.
WinAnsiFaceFont::WinAnsiFaceFont(fonts::TrueTypeFace face)
    : face_(std::move(face)), resource_name_(face_.PostScriptName() + "-WinAnsi") {
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const std::string utf8 = base::Windows1252ToUtf8(std::string(1, static_cast<char>(code)));
    size_t at = 0;
    const char32_t character = base::NextCodePoint(utf8, at);
    // The five bytes the code page leaves undefined come back as control characters: no glyph.
    if (DrawsNothing(character)) continue;
    // Bytes skipped above keep 0 in all three tables, and the writers below take character 0 to
    // mean none.
    characters_[code] = character;
    glyphs_[code] = face_.GlyphFor(character);
    units_[code] = face_.Advance(glyphs_[code]);
  }
}

long long WinAnsiFaceFont::Units(std::string_view text) const {
  long long units = 0;
  for (char byte : text) units += units_[static_cast<unsigned char>(byte)];
  return units;
}

void WinAnsiFaceFont::AppendShowOperand(std::string_view text, std::string& out) {
  out.push_back('(');
  AppendEscaped(out, text);
  out.push_back(')');
}

std::string WinAnsiFaceFont::SubsetName() const {
  return SubsetFontName(face_.PostScriptName(), face_.PostScriptName());
}

// Entry k belongs to byte 32 + k, 224 entries in all, so the width of A (byte 65) is at index 33.
// No byte may be left out, or every later width would shift.
std::string WinAnsiFaceFont::WidthArray() const {
  std::string out = "[";
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    if (code > kFirstCode) out.push_back(' ');
    // A byte without a character shows the face's .notdef, whose width the program has too.
    out.append(std::to_string(characters_[code] != 0 ? units_[code] : face_.Advance(0)));
  }
  return out + "]";
}

std::string WinAnsiFaceFont::ToUnicodeMap() const {
  std::vector<std::string> entries;
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    // Bytes without a character get no mapping. Byte 0x80, the Euro sign, is mapped to U+20AC.
    if (characters_[code] == 0) continue;
    std::string& entry = entries.emplace_back("<");
    base::AppendHexBytes(entry, std::string(1, static_cast<char>(code)));
    entry.append("> <");
    base::AppendUtf16Hex(entry, characters_[code]);
    entry.push_back('>');
  }
  return ToUnicodeCMap("<00> <FF>", entries);
}

// The three numbers are allocated first because the font and its descriptor refer to objects
// written after them.
void WinAnsiFaceFont::WriteObjects(ObjectWriter& writer, int font_object) const {
  const int descriptor = writer.Allocate();
  const int font_file = writer.Allocate();
  const int to_unicode = writer.Allocate();
  const std::string name = SubsetName();
  writer.Begin(font_object)
      .append("<< /Type /Font /Subtype /TrueType /BaseFont /" + name + " /FirstChar " +
              std::to_string(kFirstCode) + " /LastChar " + std::to_string(kLastCode) +
              " /Widths " + WidthArray() + " /Encoding /WinAnsiEncoding /FontDescriptor " +
              Ref(descriptor) + " /ToUnicode " + Ref(to_unicode) + " >>");
  writer.End();
  writer.Begin(descriptor).append(
      FontDescriptor(face_, name, false, " /FontFile2 " + Ref(font_file)));
  writer.End();
  // The set merges bytes that share a glyph, and the zeros left for control codes bring in glyph
  // 0, whose width WidthArray uses for bytes without a character.
  std::set<fonts::GlyphId> kept(glyphs_.begin(), glyphs_.end());
  // Viewers reach a glyph through the encoding's glyph name and the program's cmap.
  const std::string program = fonts::SubsetKeepingGlyphIds(face_, kept, true);
  FlateCompressor compressor;
  // The tuples own their strings, so the views taken in the loop stay valid until the stream is
  // written. Length1 is the program's size before compression.
  for (const auto& [number, data, extra] :
       {std::tuple<int, std::string, std::string>{
            font_file, program, " /Length1 " + std::to_string(program.size())},
        std::tuple<int, std::string, std::string>{to_unicode, ToUnicodeMap(), ""}}) {
    std::string_view compressed;
    const bool flate = compressor.Compress(data, compressed);
    writer.Stream(number, flate ? compressed : std::string_view(data), flate, extra);
  }
}

}  // namespace pdf
