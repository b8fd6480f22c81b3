/*
 * Writes PDF content stream operators as text. Each function appends operands and then the
 * operator to the caller's string, so the order of calls is the order of drawing. Coordinates go
 * out as given, in PDF space with y upwards. Strings pass through AppendEscaped, whose fixed token
 * forms let ReplaceInStrings swap a marker inside text already written.
 */
#include "pdfwriter/content_stream.h"

#include "pdfwriter/number_format.h"

namespace pdf {
namespace {

void AppendPair(std::string& out, double a, double b) {
  AppendNumber(out, a);
  out.push_back(' ');
  AppendNumber(out, b);
  out.push_back(' ');
}

// Length of the escape token starting at `pos` inside a string body written by AppendEscaped.
size_t TokenLength(std::string_view body, size_t pos) {
  if (body[pos] != '\\') return 1;
  // An octal escape is a backslash and three digits, so 4 bytes; an escaped bracket or backslash
  // is 2.
  if (pos + 1 < body.size() && body[pos + 1] >= '0' && body[pos + 1] <= '7') return 4;
  return 2;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 32 && c < 127) {
      out.push_back(static_cast<char>(c));
    } else {
      // Byte 233 gives the digits 3, 5 and 1. Three digits are written even for small values, so a
      // digit that follows in the text is not read as part of the escape.
      const char octal[4] = {'\\', static_cast<char>('0' + (c >> 6)),
                             static_cast<char>('0' + ((c >> 3) & 7)),
                             static_cast<char>('0' + (c & 7))};
      out.append(octal, 4);
    }
  }
}

void AppendShowText(std::string& out, double x, double y, std::string_view text) {
  out.append("BT ");
  // BT resets the text position to the origin, so the Td offset acts as an absolute position.
  AppendPair(out, x, y);
  out.append("Td (");
  AppendEscaped(out, text);
  out.append(") Tj ET\n");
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
  // An empty array means a solid line, and its phase is written as 0 whatever was passed.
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

void AppendDrawImage(std::string& out, std::string_view name, double x, double y, double w,
                     double h) {
  // cm maps the unit square that an image fills onto w by h with its lower left corner at x, y; q
  // and Q keep that scaling from whatever is drawn later.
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

  size_t pos = 0;
  while (pos < content.size()) {
    // Outside strings nothing is replaced; "(" only ever opens a string in our content.
    size_t open = content.find('(', pos);
    // An empty marker would match at every position without moving on, so the content is copied
    // unchanged.
    if (open == std::string_view::npos || escaped_marker.empty()) {
      out.append(content.substr(pos));
      return;
    }
    out.append(content.substr(pos, open + 1 - pos));
    pos = open + 1;
    // Walk the body token by token, so a match always starts on a whole escaped byte.
    while (pos < content.size() && content[pos] != ')') {
      if (content.substr(pos).starts_with(escaped_marker)) {
        out.append(escaped_replacement);
        pos += escaped_marker.size();
        continue;
      }
      // Tokens are skipped whole: an escaped ")" advances by 2, so the loop does not take it for
      // the end of the string.
      size_t length = TokenLength(content, pos);
      out.append(content.substr(pos, length));
      pos += length;
    }
  }
}

}  // namespace pdf
