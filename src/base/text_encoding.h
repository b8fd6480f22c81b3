// The program's text is UTF-8. Input arrives as UTF-8, as Windows-1252 (the ANSI code page of the
// Windows callers and of older instrument software) or as UTF-16 with its byte-order mark (what
// Windows tools save as "Unicode text"); these helpers decide which, convert to UTF-8, and convert
// back where bytes must stay as they were (the console, the standard fonts).
#pragma once

#include <string>
#include <string_view>

namespace base {

// kUtf16: either byte order, told by the byte-order mark that such a source always starts with.
enum class TextEncoding { kUtf8, kWindows1252, kUtf16 };

// A source read into the program's UTF-8, with what it was before.
struct DecodedText {
  std::string text;           // UTF-8, without a byte-order mark.
  TextEncoding original = TextEncoding::kUtf8;
  bool had_byte_order_mark = false;
};

// Marks a code point that could not be read from UTF-8.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Whether every byte is below 0x80.
bool IsAscii(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// A source that starts with a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) is
// UTF-16; one whose bytes are valid UTF-8 is UTF-8 (a leading byte-order mark dropped); any other is
// Windows-1252. ASCII reads the same either way. The UTF-8 made is sized exactly before it is
// written, so converting holds the source and its UTF-8 and nothing more.
// Takes the bytes by value: a UTF-8 source (most are) is moved, not copied.
DecodedText DecodeSource(std::string bytes);

// Whether `bytes` starts with a UTF-16 byte-order mark.
bool HasUtf16ByteOrderMark(std::string_view bytes);

// UTF-16 `bytes` that start with their byte-order mark, as UTF-8 without it. Surrogate pairs give
// the character they stand for; a lone surrogate, and an odd last byte, give U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes);

// Each byte as its Windows-1252 character. The five bytes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, so they convert back.
std::string Windows1252ToUtf8(std::string_view bytes);

// The Windows-1252 byte of `code`, or -1 when the character has none (the inverse of the above).
int Windows1252Byte(char32_t code);

// `utf8` as Windows-1252 bytes into `out` (replacing its content). False, with `out` unspecified,
// when `utf8` is not valid UTF-8 or holds a character that Windows-1252 lacks.
bool Utf8ToWindows1252(std::string_view utf8, std::string& out);

// Reads the code point at `pos` and moves `pos` past it. An ill-formed sequence gives
// kInvalidCodePoint and moves past one byte. `pos` must be inside `utf8`.
char32_t NextCodePoint(std::string_view utf8, size_t& pos);

// Appends `code` as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// Program text back in the encoding its source had, for lines that must print the source's own bytes.
// A UTF-16 source has no 8-bit form of its own: its text stays UTF-8.
std::string EncodeAs(std::string_view utf8, TextEncoding encoding);

}  // namespace base
