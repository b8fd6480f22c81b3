#include "base/text_encoding.h"

#include <gtest/gtest.h>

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
  };
  for (const DecodeCase& c : cases) {
    DecodedText decoded = DecodeSource(c.bytes);
    EXPECT_EQ(decoded.text, c.utf8) << c.bytes;
    EXPECT_EQ(decoded.original, c.original) << c.bytes;
    EXPECT_EQ(decoded.had_byte_order_mark, c.bom) << c.bytes;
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
