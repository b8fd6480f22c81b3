/*
 * Converts text held as bytes between UTF-8, Windows-1252 and UTF-16. DecodeSource settles the
 * encoding of a whole input in a fixed order: a UTF-16 byte order mark, then valid UTF-8, then
 * Windows-1252, which cannot fail because each byte value maps to a character. EncodeAs goes back
 * from UTF-8, but converts for Windows-1252 alone. NextCodePoint is the strict decoder under both
 * the validity check and the conversion to Windows-1252.
 */
#include "base/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace base {
namespace {

// Windows-1252 0x80..0x9F. The undefined five keep their own number (a C1 control character).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length of the UTF-8 form of `code`.
size_t Utf8Length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Moves `pos` past the ASCII bytes that follow it, eight at a time: most input is ASCII.
void SkipAscii(std::string_view bytes, size_t& pos) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  while (pos + 8 <= bytes.size()) {
    uint64_t word;
    // The copy avoids an unaligned read, and the mask below tests the top bit of each byte, so the
    // machine's byte order does not matter.
    std::memcpy(&word, bytes.data() + pos, 8);
    if (word & kHighBits) break;
    pos += 8;
  }
  while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80) ++pos;
}

}  // namespace

// Needs pos < s.size(), since the lead byte is read unchecked. A good sequence moves pos past it
// whole; a bad one moves pos by a single byte, so a calling loop still advances. For E2 82 AC the
// lead gives 2, then 0x82, then 0x20AC.
char32_t NextCodePoint(std::string_view s, size_t& pos) {
  const unsigned char lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms of ASCII, and leads above F4 would pass 0x10FFFF, so
  // both fall through to the invalid case.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kInvalidCodePoint;
  }
  if (pos + length > s.size()) {
    ++pos;
    return kInvalidCodePoint;
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[pos + i]);
    if (!IsContinuation(c)) {
      ++pos;
      return kInvalidCodePoint;
    }
    code = (code << 6) | (c & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 is an overlong 0, ED A0 80 is the
  // surrogate 0xD800, and F4 90 80 80 is 0x110000.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++pos;
    return kInvalidCodePoint;
  }
  pos += length;
  return code;
}

bool IsAscii(std::string_view bytes) {
  size_t pos = 0;
  SkipAscii(bytes, pos);
  return pos == bytes.size();
}

bool IsValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  for (;;) {
    SkipAscii(bytes, pos);
    // Testing for the end here keeps NextCodePoint's precondition.
    if (pos == bytes.size()) return true;
    if (NextCodePoint(bytes, pos) == kInvalidCodePoint) return false;
  }
}

// Does not check `code`: a surrogate or a number above 0x10FFFF would come out as malformed UTF-8.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  size_t length = 0;
  for (char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    // Bytes from 0xA0 up keep their number, which takes two bytes in UTF-8; the table's characters
    // take two or three.
    length += c < 0x80 ? 1 : c < 0xA0 ? Utf8Length(kHighControls[c - 0x80]) : 2;
  }
  std::string out;
  out.reserve(length);
  for (char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      out.push_back(byte);
    } else if (c < 0xA0) {
      AppendUtf8(out, kHighControls[c - 0x80]);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

// Returns -1 for a character without a byte. U+20AC gives 0x80 and U+0081 gives 0x81, but U+0080
// gives -1, as its place in the table is taken.
int Windows1252Byte(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// On false, `out` holds the part converted so far. `utf8` must not view `out`, which is cleared
// first.
bool Utf8ToWindows1252(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[pos]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++pos;
      continue;
    }
    const char32_t code = NextCodePoint(utf8, pos);
    const int byte = code == kInvalidCodePoint ? -1 : Windows1252Byte(code);
    if (byte < 0) return false;
    out.push_back(static_cast<char>(byte));
  }
  return true;
}

bool HasUtf16ByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The first unit is skipped as the mark without a check, and anything not starting with FE FF is
// read as little-endian.
std::string Utf16ToUtf8(std::string_view bytes) {
  const bool big_endian = bytes.starts_with("\xFE\xFF");
  const size_t units = bytes.size() / 2;
  auto unit = [&](size_t i) -> char16_t {
    const unsigned char first = static_cast<unsigned char>(bytes[2 * i]);
    const unsigned char second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  };
  // Calls `take(code)` for each character after the mark, in order.
  auto each_character = [&](auto take) {
    for (size_t i = 1; i < units; ++i) {
      const char16_t lead = unit(i);
      if (lead >= 0xD800 && lead <= 0xDBFF && i + 1 < units) {
        const char16_t trail = unit(i + 1);
        if (trail >= 0xDC00 && trail <= 0xDFFF) {
          // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
          take(0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) + (trail - 0xDC00));
          ++i;
          continue;
        }
      }
      // An unpaired surrogate uses up only its own unit, so the next one is still decoded.
      take(lead >= 0xD800 && lead <= 0xDFFF ? kReplacementCharacter : char32_t{lead});
    }
    // A last byte without its partner becomes one replacement character.
    if (bytes.size() % 2 != 0) take(kReplacementCharacter);
  };
  size_t length = 0;
  // The same walk runs twice, first to measure and then to write, so the two lengths agree.
  each_character([&length](char32_t code) { length += Utf8Length(code); });
  std::string out;
  out.reserve(length);
  each_character([&out](char32_t code) { AppendUtf8(out, code); });
  return out;
}

DecodedText DecodeSource(std::string bytes) {
  DecodedText decoded;
  // Must come before the UTF-8 test: FF and FE never occur in UTF-8, so UTF-16 would otherwise end
  // up as Windows-1252.
  if (HasUtf16ByteOrderMark(bytes)) {
    decoded.original = TextEncoding::kUtf16;
    decoded.had_byte_order_mark = true;
    decoded.text = Utf16ToUtf8(bytes);
    return decoded;
  }
  if (IsValidUtf8(bytes)) {
    decoded.original = TextEncoding::kUtf8;
    if (bytes.starts_with(kByteOrderMark)) {
      decoded.had_byte_order_mark = true;
      bytes.erase(0, kByteOrderMark.size());
    }
    decoded.text = std::move(bytes);
    return decoded;
  }
  decoded.original = TextEncoding::kWindows1252;
  decoded.text = Windows1252ToUtf8(bytes);
  return decoded;
}

std::string EncodeAs(std::string_view utf8, TextEncoding encoding) {
  // Text that came from UTF-16 therefore stays UTF-8, and no byte order mark is put back.
  if (encoding != TextEncoding::kWindows1252) return std::string(utf8);
  std::string out;
  // Text decoded from Windows-1252 always converts back; anything else is left as it is.
  if (!Utf8ToWindows1252(utf8, out)) return std::string(utf8);
  return out;
}

}  // namespace base
