// The Unicode Script property of a character, from a table generated out of the Unicode Character
// Database (tools/unicode_scripts.pl): which writing system a letter belongs to, so that tagged
// output can tell a screen reader which language a text is in.
#pragma once

#include <string_view>

namespace pdf::tagging {

// The ISO 15924 code of the script `code_point` belongs to ("Latn", "Grek", "Cyrl", "Hani", ...),
// or empty for a character that several scripts share or none has (digits, punctuation, blanks,
// combining marks, unassigned code points).
std::string_view ScriptOf(char32_t code_point);

}  // namespace pdf::tagging
