#include "pdfwriter/content_stream.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Every byte, alone and between plain runs: printable ASCII shows as itself, parentheses and the
// backslash get a backslash, everything else becomes a three-digit octal escape.
TEST(AppendEscaped, EveryByteShowsAsItselfOrEscaped) {
  for (int c = 0; c < 256; ++c) {
    std::string expected;
    if (c == '(' || c == ')' || c == '\\') {
      expected = std::string("\\") + static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      expected = std::string(1, static_cast<char>(c));
    } else {
      expected = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                  static_cast<char>('0' + (c & 7))};
    }
    const std::string byte(1, static_cast<char>(c));
    std::string alone = "x";
    pdf::AppendEscaped(alone, byte);
    EXPECT_EQ(alone, "x" + expected) << c;
    std::string between;
    pdf::AppendEscaped(between, "ab" + byte + byte + "cd");
    EXPECT_EQ(between, "ab" + expected + expected + "cd") << c;
  }
}

}  // namespace
