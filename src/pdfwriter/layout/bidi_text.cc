/*
 * Runs text through FriBidi to find the order in which its characters are drawn. The UTF-8 is
 * decoded into an array of code points, and bidi types, bracket types and levels are computed over
 * the whole text as one paragraph. That analysis then either mirrors and reorders the characters
 * or is spread back over the bytes as levels. The check for right-to-left text and the removal of
 * formatting characters scan the bytes directly and need no analysis.
 */
#include "pdfwriter/layout/bidi_text.h"

#include <fribidi.h>

#include <vector>

#include "base/text_encoding.h"
#include "pdfwriter/fonts/embedded_font_objects.h"

namespace pdf {
namespace {

// Each decoding step yields exactly one entry, an invalid one becoming U+FFFD, so entry n belongs
// to the n-th step over the bytes. BidiLevels relies on this when it walks the bytes again.
std::vector<FriBidiChar> CodePoints(std::string_view utf8) {
  std::vector<FriBidiChar> codes;
  codes.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const char32_t code = base::NextCodePoint(utf8, at);
    codes.push_back(code == base::kInvalidCodePoint ? 0xFFFD : code);
  }
  return codes;
}

}  // namespace

bool NeedsReordering(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const char32_t code = base::NextCodePoint(utf8, at);
    if (code < 0x590) continue;  // Below Hebrew every letter runs left to right.
    if (IsBidiFormatting(code) || FRIBIDI_IS_RTL(fribidi_get_bidi_type(code))) return true;
  }
  return false;
}

namespace {

// The bidi analysis of one paragraph: its characters, their bidi types and embedding levels, and
// the direction found. `ok` is false only when memory runs out inside FriBidi.
struct ParagraphLevels {
  std::vector<FriBidiChar> codes;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  // Goes in as neutral, so that the first strong letter decides, and comes back as the direction
  // found.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  bool ok = false;
};

ParagraphLevels AnalyseParagraph(std::string_view utf8) {
  ParagraphLevels paragraph;
  paragraph.codes = CodePoints(utf8);
  const auto length = static_cast<FriBidiStrIndex>(paragraph.codes.size());
  paragraph.types.resize(paragraph.codes.size());
  std::vector<FriBidiBracketType> brackets(paragraph.codes.size());
  paragraph.levels.resize(paragraph.codes.size());
  fribidi_get_bidi_types(paragraph.codes.data(), length, paragraph.types.data());
  fribidi_get_bracket_types(paragraph.codes.data(), length, paragraph.types.data(),
                            brackets.data());
  // FriBidi returns the highest level plus one: plain left-to-right text at level 0 gives 1, and 0
  // means failure.
  paragraph.ok = fribidi_get_par_embedding_levels_ex(paragraph.types.data(), brackets.data(),
                                                     length, &paragraph.direction,
                                                     paragraph.levels.data()) != 0;
  return paragraph;
}

}  // namespace

std::string VisualOrder(std::string_view utf8) {
  ParagraphLevels paragraph = AnalyseParagraph(utf8);
  if (!paragraph.ok) return std::string(utf8);  // Only when memory runs out.
  std::vector<FriBidiChar>& codes = paragraph.codes;
  const auto length = static_cast<FriBidiStrIndex>(codes.size());
  // Mirroring has to come before reordering: it matches characters to levels index by index, and
  // the reordering moves the characters in place.
  fribidi_shape_mirroring(paragraph.levels.data(), length, codes.data());
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, paragraph.types.data(), length, 0,
                           paragraph.direction, paragraph.levels.data(), codes.data(),
                           nullptr) == 0) {
    return std::string(utf8);
  }
  std::string visual;
  visual.reserve(utf8.size());
  for (FriBidiChar code : codes) {
    if (!IsBidiFormatting(code)) base::AppendUtf8(visual, code);
  }
  return visual;
}

std::vector<uint8_t> BidiLevels(std::string_view utf8) {
  const ParagraphLevels paragraph = AnalyseParagraph(utf8);
  std::vector<uint8_t> bytes(utf8.size(), 0);
  if (!paragraph.ok) return bytes;  // Only when memory runs out: left to right.
  const std::vector<FriBidiLevel>& levels = paragraph.levels;
  size_t code = 0;
  // `at` moves by bytes and `code` by characters. For "a" followed by a two-byte Hebrew letter the
  // levels are 0, 1 and the bytes get 0, 1, 1.
  for (size_t at = 0; at < utf8.size(); ++code) {
    const size_t start = at;
    base::NextCodePoint(utf8, at);
    for (size_t i = start; i < at; ++i) bytes[i] = static_cast<uint8_t>(levels[code]);
  }
  return bytes;
}

std::string WithoutBidiFormatting(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    // The kept bytes are the source's own, not re-encoded from the decoded character.
    if (!IsBidiFormatting(base::NextCodePoint(utf8, at))) text.append(utf8, start, at - start);
  }
  return text;
}

}  // namespace pdf
