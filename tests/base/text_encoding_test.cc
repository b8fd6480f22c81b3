#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace base {
namespace {

struct DecodeCase {
  std::string bytes;
  std::string utf8;
  TextEncoding original;
  bool bom;
};

TEST(DecodeSourceTest, ReadsUtf8AsItIsAndEverythingElseAsWindows1252) {
  const DecodeCase cases[] = {
      {"plain,ascii\n", "plain,ascii\n", TextEncoding::kUtf8, false},
      {"Jos\xC3\xA9 M\xC3\xBCller", "Jos\xC3\xA9 M\xC3\xBCller", TextEncoding::kUtf8, false},
      {"\xEF\xBB\xBF" "Date,x", "Date,x", TextEncoding::kUtf8, true},
      {"Jos\xE9 M\xFCller", "Jos\xC3\xA9 M\xC3\xBCller", TextEncoding::kWindows1252, false},
      // One stray byte makes the whole source Windows-1252, the valid pairs included.
      {"\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9", TextEncoding::kWindows1252, false},
      {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8", TextEncoding::kWindows1252, false},
      // A byte-order mark inside a Windows-1252 source is three characters.
      {"\xEF\xBB\xBF\xE9", "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9", TextEncoding::kWindows1252, false},
      // Surrogates and overlong forms are no UTF-8.
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", TextEncoding::kWindows1252, false},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF", TextEncoding::kWindows1252, false},
      // A UTF-16 byte-order mark makes the source UTF-16, in the order it names.
      {std::string("\xFF\xFE\x41\x01,\0", 6), "\xC5\x81,", TextEncoding::kUtf16, true},
      {std::string("\xFE\xFF\x01\x41\0,", 6), "\xC5\x81,", TextEncoding::kUtf16, true},
  };
  for (const DecodeCase& c : cases) {
    DecodedText decoded = DecodeSource(c.bytes);
    EXPECT_EQ(decoded.text, c.utf8) << c.bytes;
    EXPECT_EQ(decoded.original, c.original) << c.bytes;
    EXPECT_EQ(decoded.had_byte_order_mark, c.bom) << c.bytes;
  }
}

// Little- and big-endian UTF-16 after their mark: every plane, surrogate pairs joined, and what is
// no character (a lone surrogate, an odd last byte) as U+FFFD.
TEST(Utf16Test, BothByteOrdersDecodeToUtf8) {
  struct Case {
    const char* name;
    std::u16string units;  // After the mark.
    std::string utf8;
  };
  const Case cases[] = {
      {"nothing but the mark", u"", ""},
      {"ASCII and a line end", u"Doe,Jane\r\n", "Doe,Jane\r\n"},
      {"Polish", u"\u0141ukasz", "\xC5\x81ukasz"},
      {"the end of the basic plane", u"\uFFFD\uFFFF", "\xEF\xBF\xBD\xEF\xBF\xBF"},
      {"a surrogate pair", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
      {"a lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'}, "a\xEF\xBF\xBD" "b"},
      {"a lone low surrogate", std::u16string{char16_t(0xDE00), u'b'}, "\xEF\xBF\xBD" "b"},
      {"a high surrogate at the end", std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    for (bool big_endian : {false, true}) {
      std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
      for (char16_t unit : c.units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
      }
      EXPECT_TRUE(HasUtf16ByteOrderMark(bytes)) << c.name;
      EXPECT_EQ(Utf16ToUtf8(bytes), c.utf8) << c.name << (big_endian ? " BE" : " LE");
      EXPECT_EQ(Utf16ToUtf8(bytes + 'x'), c.utf8 + "\xEF\xBF\xBD") << c.name << " odd byte";
    }
  }
  EXPECT_FALSE(HasUtf16ByteOrderMark("\xEF\xBB\xBFx"));
  EXPECT_FALSE(HasUtf16ByteOrderMark("\xFF"));
}

// The UTF-8 of a Windows-1252 source is sized before it is written: its capacity is its length.
TEST(Windows1252Test, TheUtf8IsSizedExactly) {
  for (const std::string& bytes : {std::string("plain"), std::string(1000, '\xE9'),
                                  std::string(1000, '\x80'), std::string("a\x81\xFF\x9F")}) {
    const std::string utf8 = Windows1252ToUtf8(bytes);
    EXPECT_EQ(utf8.capacity(), std::max<size_t>(utf8.size(), std::string().capacity()));
  }
}

TEST(Windows1252Test, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Windows1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  std::string back;
  ASSERT_TRUE(Utf8ToWindows1252(utf8, back));
  EXPECT_EQ(back, all);
  EXPECT_EQ(EncodeAs(utf8, TextEncoding::kWindows1252), all);
}

TEST(Windows1252Test, RefusesCharactersItLacks) {
  std::string out;
  EXPECT_TRUE(Utf8ToWindows1252("\xE2\x82\xAC \xC5\x92", out));  // Euro sign, OE ligature.
  EXPECT_EQ(out, "\x80 \x8C");
  EXPECT_FALSE(Utf8ToWindows1252("\xC5\x81ukasz", out));          // L with stroke.
  EXPECT_FALSE(Utf8ToWindows1252("\xD0\x98", out));                // Cyrillic I.
  EXPECT_FALSE(Utf8ToWindows1252("\xC2\x80", out));                // U+0080 has no byte.
  EXPECT_FALSE(Utf8ToWindows1252("\xE9", out));                    // Not UTF-8.
  EXPECT_EQ(Windows1252Byte(0x4E2D), -1);
}

TEST(NextCodePointTest, ReadsEveryLengthAndStepsOverBadBytes) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
  size_t pos = 0;
  EXPECT_EQ(NextCodePoint(text, pos), U'a');
  EXPECT_EQ(NextCodePoint(text, pos), U'\u00E9');
  EXPECT_EQ(NextCodePoint(text, pos), U'\u20AC');
  EXPECT_EQ(NextCodePoint(text, pos), U'\U0001F600');
  EXPECT_EQ(NextCodePoint(text, pos), kInvalidCodePoint);
  EXPECT_EQ(pos, text.size());
  std::string again;
  for (char32_t code : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) AppendUtf8(again, code);
  EXPECT_EQ(again, text.substr(0, text.size() - 1));
}

}  // namespace
}  // namespace base
