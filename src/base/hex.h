// Hexadecimal text, as PDF writes hex strings, ToUnicode maps and file identifiers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

enum class HexCase { kUpper, kLower };

// Appends two hexadecimal digits for each byte of `bytes`.
inline void AppendHexBytes(std::string& out, std::string_view bytes,
                           HexCase letters = HexCase::kUpper) {
  const char* digits = letters == HexCase::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 15]);
  }
}

// Appends the four upper-case hexadecimal digits of a 16-bit unit.
inline void AppendHex16(std::string& out, uint16_t unit) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(unit >> shift) & 15]);
}

// Appends `code` as UTF-16 code units in hexadecimal: four digits, or eight for a surrogate pair.
inline void AppendUtf16Hex(std::string& out, char32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    AppendHex16(out, static_cast<uint16_t>(0xD800 + (code >> 10)));
    AppendHex16(out, static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
  } else {
    AppendHex16(out, static_cast<uint16_t>(code));
  }
}

}  // namespace base
