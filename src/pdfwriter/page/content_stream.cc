#include "pdfwriter/page/content_stream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/text_encoding.h"
#include "pdfwriter/page/number_format.h"

namespace pdf {
namespace {

// "a b ", put together on the stack and appended at once: paths are mostly pairs of numbers.
void AppendPair(std::string& out, double a, double b) {
  char pair[2 * kMaxNumberLength + 2];
  char* end = FormatNumber(pair, a);
  *end++ = ' ';
  end = FormatNumber(end, b);
  *end++ = ' ';
  out.append(pair, end);
}

// Length of the escape token starting at `pos` inside a string body written by AppendEscaped.
size_t TokenLength(std::string_view body, size_t pos) {
  if (body[pos] != '\\') return 1;
  if (pos + 1 < body.size() && body[pos + 1] >= '0' && body[pos + 1] <= '7') return 4;
  return 2;
}

// Whether `pos` starts a whole (escaped) byte inside a literal string. Every operator ends its own
// line and string bodies never hold a raw line feed, so reading the line from its start decides it.
bool StartsEscapedByteInString(std::string_view content, size_t pos) {
  const size_t line_feed = content.rfind('\n', pos);
  size_t at = line_feed == std::string_view::npos ? 0 : line_feed + 1;
  bool in_string = false;
  while (at < pos) {
    if (!in_string) {
      in_string = content[at++] == '(';
    } else if (content[at] == ')') {
      in_string = false;
      ++at;
    } else {
      at += TokenLength(content, at);
    }
  }
  return in_string && at == pos && content[pos] != ')';
}

// Whether a byte shows as itself inside a literal string; looked up, as every byte of page text is.
constexpr std::array<bool, 256> kShowsAsItself = [] {
  std::array<bool, 256> table{};
  for (int c = 32; c < 127; ++c) table[c] = c != '(' && c != ')' && c != '\\';
  return table;
}();

bool ShowsAsItself(char c) { return kShowsAsItself[static_cast<unsigned char>(c)]; }

// Longest escape of one byte: a backslash and three octal digits.
constexpr size_t kMaxEscapeLength = 4;

// Writes the escape of byte `c`, which does not show as itself, at `out` and returns the end.
char* WriteEscape(char* out, unsigned char c) {
  *out++ = '\\';
  if (c == '(' || c == ')' || c == '\\') {
    *out++ = static_cast<char>(c);
    return out;
  }
  *out++ = static_cast<char>('0' + (c >> 6));
  *out++ = static_cast<char>('0' + ((c >> 3) & 7));
  *out++ = static_cast<char>('0' + (c & 7));
  return out;
}

void AppendEscape(std::string& out, unsigned char c) {
  char escape[kMaxEscapeLength];
  out.append(escape, WriteEscape(escape, c));
}

// AppendEscaped's bytes written at `out` (room for kMaxEscapeLength a byte); returns the end.
char* WriteEscaped(char* out, std::string_view text) {
  for (;;) {
    // Runs of bytes that need no escape are found first and copied whole: a cell is mostly one.
    const size_t plain = static_cast<size_t>(
        std::find_if_not(text.begin(), text.end(), ShowsAsItself) - text.begin());
    out = std::copy_n(text.data(), plain, out);
    if (plain == text.size()) return out;
    out = WriteEscape(out, static_cast<unsigned char>(text[plain]));
    text.remove_prefix(plain + 1);
  }
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  for (;;) {
    // Runs of bytes that need no escape are copied whole.
    const size_t plain = static_cast<size_t>(
        std::find_if_not(text.begin(), text.end(), ShowsAsItself) - text.begin());
    out.append(text.data(), plain);
    if (plain == text.size()) return;
    AppendEscape(out, static_cast<unsigned char>(text[plain]));
    text.remove_prefix(plain + 1);
  }
}

char* TextRuns::WriteBegin(char* at, double x, double y) {
  std::memcpy(at, "BT ", 3);
  char* end = x_.Format(at + 3, x);
  *end++ = ' ';
  end = y_.Format(end, y);
  std::memcpy(end, " Td ", 4);
  return end + 4;
}

void TextRuns::AppendBegin(std::string& out, double x, double y) {
  // Most of a page is text runs; the head is put together on the stack and appended at once.
  char head[kBeginRoom];
  out.append(head, WriteBegin(head, x, y));
}

void AppendEndText(std::string& out) { out.append(" Tj ET\n"); }

void AppendNextShow(std::string& out) { out.append(" Tj "); }

void AppendBeginActualText(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto unit = [&out](unsigned value) {
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 15]);
  };
  out.append("/Span << /ActualText <FEFF");
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = base::NextCodePoint(utf8, at);
    if (code == base::kInvalidCodePoint) code = 0xFFFD;
    if (code < 0x10000) {
      unit(code);
    } else {
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    }
  }
  out.append("> >> BDC\n");
}

void AppendEndMarkedContent(std::string& out) { out.append("EMC\n"); }

void TextRuns::AppendLiteral(std::string& out, double x, double y, std::string_view text) {
  // Table cells and labels are short: their whole run is put together on the stack.
  constexpr size_t kShortText = 64;
  constexpr std::string_view kEnd = ") Tj ET\n";
  if (text.size() > kShortText) {
    AppendBegin(out, x, y);
    out.push_back('(');
    AppendEscaped(out, text);
    out.append(kEnd);
    return;
  }
  char run[kBeginRoom + 1 + kMaxEscapeLength * kShortText + kEnd.size()];
  char* end = WriteBegin(run, x, y);
  *end++ = '(';
  end = WriteEscaped(end, text);
  std::memcpy(end, kEnd.data(), kEnd.size());
  out.append(run, end + kEnd.size());
}

void AppendSelectFont(std::string& out, std::string_view font_name, double size) {
  out.push_back('/');
  out.append(font_name);
  out.push_back(' ');
  AppendNumber(out, size);
  out.append(" Tf\n");
}

void AppendFillColor(std::string& out, Rgb color) {
  if (color.r == color.g && color.g == color.b) {
    AppendNumber(out, color.r / 255.0);
    out.append(" g\n");
    return;
  }
  AppendPair(out, color.r / 255.0, color.g / 255.0);
  AppendNumber(out, color.b / 255.0);
  out.append(" rg\n");
}

void AppendLineWidth(std::string& out, double width) {
  AppendNumber(out, width);
  out.append(" w\n");
}

void AppendDashPattern(std::string& out, const std::vector<double>& dashes, double phase) {
  out.push_back('[');
  for (size_t i = 0; i < dashes.size(); ++i) {
    if (i > 0) out.push_back(' ');
    AppendNumber(out, dashes[i]);
  }
  out.append("] ");
  AppendNumber(out, dashes.empty() ? 0 : phase);
  out.append(" d\n");
}

void AppendMoveTo(std::string& out, double x, double y) {
  AppendPair(out, x, y);
  out.append("m\n");
}

void AppendLineTo(std::string& out, double x, double y) {
  AppendPair(out, x, y);
  out.append("l\n");
}

void AppendRectangle(std::string& out, double x, double y, double w, double h, char paint) {
  AppendPair(out, x, y);
  AppendPair(out, w, h);
  out.append("re ");
  out.push_back(paint);
  out.push_back('\n');
}

void AppendBeginClip(std::string& out, double x, double y, double w, double h) {
  out.append("q ");
  AppendPair(out, x, y);
  AppendPair(out, w, h);
  out.append("re W n\n");
}

void AppendEndClip(std::string& out) { out.append("Q\n"); }

void AppendDrawImage(std::string& out, std::string_view name, double x, double y, double w,
                     double h) {
  out.append("q ");
  AppendNumber(out, w);
  out.append(" 0 0 ");
  AppendNumber(out, h);
  out.push_back(' ');
  AppendPair(out, x, y);
  out.append("cm /");
  out.append(name);
  out.append(" Do Q\n");
}

void ReplaceInStrings(std::string_view content, std::string_view marker,
                      std::string_view replacement, std::string& out) {
  std::string escaped_marker;
  AppendEscaped(escaped_marker, marker);
  std::string escaped_replacement;
  AppendEscaped(escaped_replacement, replacement);
  if (escaped_marker.empty()) {
    out.append(content);
    return;
  }

  size_t copied = 0;
  size_t hit = content.find(escaped_marker);
  while (hit != std::string_view::npos) {
    if (StartsEscapedByteInString(content, hit)) {
      out.append(content.substr(copied, hit - copied));
      out.append(escaped_replacement);
      copied = hit + escaped_marker.size();
      hit = content.find(escaped_marker, copied);
    } else {
      hit = content.find(escaped_marker, hit + 1);
    }
  }
  out.append(content.substr(copied));
}

}  // namespace pdf
