// What a text beyond Windows-1252 becomes before it is measured and drawn (Unicode data from
// utf8proc): composed letters, no characters that draw nothing, and the places between characters
// where a line may be cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pdf {

// `utf8` (valid UTF-8) in composed form (NFC), so that a letter stored with separate accents is
// drawn and copied as the one letter, without the default-ignorable characters, which draw nothing
// (zero-width spaces, word joiners and invisible operators, variation selectors, a byte-order mark
// inside the text). The bidirectional formatting characters stay for the reordering of each line
// to apply (bidi_text.h), the soft hyphen stays as in Windows-1252 text, and the zero-width
// non-joiner and joiner stay for shaping (a Persian name's letters that must not join), until the
// text is known to need no face from the machine (WithoutJoiners).
// Composing first puts `utf8` into the Stream-Safe Text Format (StreamSafe), so that its time grows
// with the text's length, whatever the text holds.
std::string ComposedForDrawing(std::string_view utf8);

// `utf8` (valid UTF-8) in the Stream-Safe Text Format of Unicode normalization: after every 30
// non-starters in a row (counted in the characters' full compatibility decompositions) a
// U+034F COMBINING GRAPHEME JOINER, itself a starter, is put in. Reordering and composing marks
// takes time in the square of the longest such run, so this bounds it; text with no run longer than
// 30 (every text a person writes) is unchanged.
std::string StreamSafe(std::string_view utf8);

// `utf8` without the zero-width non-joiner and joiner (U+200C, U+200D), which steer only shaping.
std::string WithoutJoiners(std::string_view utf8);

// The end of the character (a letter with the marks that belong to it, a user-perceived character)
// that starts at byte `at` of `utf8`; bytes that are no UTF-8 are a character each.
size_t CharacterEnd(std::string_view utf8, size_t at);

}  // namespace pdf
