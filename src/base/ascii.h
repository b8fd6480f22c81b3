// Comparisons of text that ignore the letter case of ASCII letters only (font families, settings
// keys and values), whatever the locale.
#pragma once

#include <cctype>
#include <string_view>

namespace base {

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace base
