#include "pdfwriter/layout/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "base/text_encoding.h"
#include "pdfwriter/fonts/embedded_font_objects.h"

namespace pdf {
namespace {

constexpr char32_t kSoftHyphen = 0xAD;
constexpr char32_t kCombiningGraphemeJoiner = 0x34F;
constexpr int kMostNonStartersInARow = 30;

// The non-starters (characters of a non-zero combining class) that a character's full compatibility
// decomposition begins and ends with; `all` when it is nothing else (a mark, say).
struct NonStarters {
  int leading = 0;
  int trailing = 0;
  bool all = false;
};

NonStarters NonStartersOf(char32_t code) {
  const auto point = static_cast<utf8proc_int32_t>(code);
  const utf8proc_property_t* property = utf8proc_get_property(point);
  // Most characters decompose to nothing else: their own class decides.
  if (property->decomp_seqindex == UINT16_MAX) {
    if (property->combining_class == 0) return NonStarters{};
    return NonStarters{1, 1, true};
  }
  // The longest full decomposition is 18 characters (U+FDFA).
  utf8proc_int32_t decomposed[32];
  int boundary_class = 0;
  const utf8proc_ssize_t length = utf8proc_decompose_char(
      point, decomposed, 32, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT),
      &boundary_class);
  if (length <= 0 || length > 32) return NonStarters{};
  auto non_starter = [&](utf8proc_ssize_t i) {
    return utf8proc_get_property(decomposed[i])->combining_class != 0;
  };
  NonStarters counts;
  while (counts.leading < length && non_starter(counts.leading)) ++counts.leading;
  counts.all = counts.leading == length;
  while (counts.trailing < length && non_starter(length - 1 - counts.trailing)) ++counts.trailing;
  return counts;
}

bool Ignored(char32_t code) {
  if (code == kSoftHyphen || IsBidiFormatting(code) || IsJoiner(code)) return false;
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(code))->ignorable;
}

// The composed form of `utf8`, or the text itself when utf8proc refuses it (it accepts all valid
// UTF-8; memory running out is the one other way).
std::string Composed(std::string_view utf8) {
  utf8proc_uint8_t* composed = nullptr;
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &composed, options);
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(composed, &std::free);
  if (length < 0) return std::string(utf8);
  return std::string(reinterpret_cast<const char*>(composed), static_cast<size_t>(length));
}

}  // namespace

std::string StreamSafe(std::string_view utf8) {
  std::string safe;
  safe.reserve(utf8.size());
  int in_a_row = 0;
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    const NonStarters counts = NonStartersOf(base::NextCodePoint(utf8, at));
    if (in_a_row + counts.leading > kMostNonStartersInARow) {
      base::AppendUtf8(safe, kCombiningGraphemeJoiner);
      in_a_row = 0;
    }
    safe.append(utf8, start, at - start);
    in_a_row = counts.all ? in_a_row + counts.leading : counts.trailing;
  }
  return safe;
}

std::string ComposedForDrawing(std::string_view utf8) {
  // The joiners put in draw nothing and go with the other characters that draw nothing.
  const std::string composed = Composed(StreamSafe(utf8));
  std::string drawn;
  drawn.reserve(composed.size());
  for (size_t at = 0; at < composed.size();) {
    const size_t start = at;
    const char32_t code = base::NextCodePoint(composed, at);
    if (!Ignored(code)) drawn.append(composed, start, at - start);
  }
  return drawn;
}

std::string WithoutJoiners(std::string_view utf8) {
  std::string kept;
  kept.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    if (!IsJoiner(base::NextCodePoint(utf8, at))) kept.append(utf8, start, at - start);
  }
  return kept;
}

size_t CharacterEnd(std::string_view utf8, size_t at) {
  size_t end = at;
  const char32_t first = base::NextCodePoint(utf8, end);
  if (first == base::kInvalidCodePoint) return end;
  utf8proc_int32_t state = 0;
  utf8proc_int32_t previous = static_cast<utf8proc_int32_t>(first);
  while (end < utf8.size()) {
    size_t next = end;
    const char32_t code = base::NextCodePoint(utf8, next);
    if (code == base::kInvalidCodePoint) break;
    const auto current = static_cast<utf8proc_int32_t>(code);
    if (utf8proc_grapheme_break_stateful(previous, current, &state)) break;
    previous = current;
    end = next;
  }
  return end;
}

}  // namespace pdf
