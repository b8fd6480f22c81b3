#include "pdfwriter/page/content_stream.h"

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

// A run put together in one piece is the head, the escaped string and the end appended one by one,
// for texts short enough for the stack and longer, with bytes that need escapes.
TEST(TextRuns, ALiteralRunHasTheSameBytesAsTheRunInPieces) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
  for (size_t length : {0, 1, 8, 63, 64, 65, 256}) {
    const std::string text = (every_byte + every_byte).substr(40, length);
    pdf::TextRuns in_pieces_runs;
    std::string in_pieces = "q\n";
    in_pieces_runs.AppendBegin(in_pieces, 28.35, 811.465);
    in_pieces.push_back('(');
    pdf::AppendEscaped(in_pieces, text);
    in_pieces.push_back(')');
    pdf::AppendEndText(in_pieces);
    pdf::TextRuns runs;
    std::string whole = "q\n";
    runs.AppendLiteral(whole, 28.35, 811.465, text);
    EXPECT_EQ(whole, in_pieces) << length;
  }
}

}  // namespace
