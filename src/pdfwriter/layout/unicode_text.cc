#include "pdfwriter/layout/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "base/text_encoding.h"
#include "pdfwriter/fonts/embedded_font_objects.h"

namespace pdf {
namespace {

constexpr char32_t kSoftHyphen = 0xAD;

bool Ignored(char32_t code) {
  if (code == kSoftHyphen || IsBidiFormatting(code)) return false;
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

std::string ComposedForDrawing(std::string_view utf8) {
  const std::string composed = Composed(utf8);
  std::string drawn;
  drawn.reserve(composed.size());
  for (size_t at = 0; at < composed.size();) {
    const size_t start = at;
    const char32_t code = base::NextCodePoint(composed, at);
    if (!Ignored(code)) drawn.append(composed, start, at - start);
  }
  return drawn;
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
