/*
 * Turns a page's content stream into lists of texts, segments, rectangles and images in one pass
 * from left to right. Operands gather until an operator word arrives, which takes them by position
 * before they are dropped. An operator may change the graphics state, extend the path being built,
 * or append to the drawing with a copy of the state in force at that moment. Path pieces wait
 * without a style until a painting operator ends the path, so their width and dash are those at
 * painting time.
 */
#include "support/page_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace testing_support {
namespace {

// One operand of a content-stream operator.
struct Operand {
  double number = 0;
  std::string text;  // Name (without "/") or string bytes.
  std::vector<double> array;
};

// The parts of the graphics state the tests look at; saved and restored by q and Q.
struct State {
  double line_width = 1;  // PDF's initial value; the writer sets its own at each page start.
  bool dashed = false;
  Color fill;
  std::string font;
  double size = 0;
  double cm[6] = {1, 0, 0, 1, 0, 0};
  bool clipped = false;
  Rectangle clip;  // Only rectangular clipping paths are read.
};

// Rounds rather than truncates, so that a component written with few decimals returns to its byte:
// 0.498 * 255 is 126.99 and gives 127.
int ToByte(double v) { return static_cast<int>(std::lround(v * 255)); }

// Reads a literal string body starting after "(", undoing escapes; leaves `pos` after ")".
std::string ReadString(std::string_view s, size_t& pos) {
  std::string out;
  // Unescaped parentheses may nest, so only the ")" that brings the depth to 0 ends the string:
  // "a(b)c)" yields "a(b)c".
  int depth = 1;
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '\\' && pos < s.size()) {
      char e = s[pos++];
      if (e >= '0' && e <= '7') {
        int value = e - '0';
        // At most two more octal digits follow the first: \050 gives 0, then 5, then 5 * 8 + 0 =
        // 40, the byte for "(".
        for (int k = 0; k < 2 && pos < s.size() && s[pos] >= '0' && s[pos] <= '7'; ++k) {
          value = value * 8 + (s[pos++] - '0');
        }
        out.push_back(static_cast<char>(value));
      } else if (e == 'n') {
        out.push_back('\n');
      } else if (e == 'r') {
        out.push_back('\r');
      } else if (e == 't') {
        out.push_back('\t');
      } else {
        out.push_back(e);
      }
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) break;
    out.push_back(c);
  }
  return out;
}

bool IsDelimiter(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '/' || c == '(' || c == ')' ||
         c == '[' || c == ']' || c == '<' || c == '>';
}

class PageParser {
 public:
  PageParser(std::string_view content, double page_height)
      : s_(content), height_(page_height) {}

  PageDrawing Parse() {
    size_t pos = 0;
    // Non-null between "[" and "]", while numbers go to array_items instead of becoming operands
    // themselves: "[3 2] 0 d" leaves two operands, the array and 0.
    std::vector<double>* array = nullptr;
    std::vector<double> array_items;
    while (pos < s_.size()) {
      char c = s_[pos];
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        ++pos;
      } else if (c == '(') {
        ++pos;
        operands_.push_back(Operand{0, ReadString(s_, pos), {}});
      } else if (c == '[') {
        ++pos;
        array_items.clear();
        array = &array_items;
      } else if (c == ']') {
        ++pos;
        operands_.push_back(Operand{0, "", array_items});
        array = nullptr;
      } else {
        // The first character is taken without a test because a name starts with "/", itself a
        // delimiter. Every word thus has at least one character, so word[0] exists and the loop
        // always advances.
        size_t end = pos + 1;
        while (end < s_.size() && !IsDelimiter(s_[end])) ++end;
        std::string_view word = s_.substr(pos, end - pos);
        pos = end;
        if (word[0] == '/') {
          operands_.push_back(Operand{0, std::string(word.substr(1)), {}});
        } else if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                   word[0] == '.' || word[0] == '+') {
          double v = std::strtod(std::string(word).c_str(), nullptr);
          if (array != nullptr) {
            array->push_back(v);
          } else {
            operands_.push_back(Operand{v, "", {}});
          }
        } else {
          Apply(word);
          operands_.clear();
        }
      }
    }
    // Moving out the member leaves the parser spent, so each parser serves one Parse call.
    return std::move(drawing_);
  }

 private:
  // A missing operand reads as 0, and so does a name, string or array, whose number stays 0.
  double Num(size_t i) const { return i < operands_.size() ? operands_[i].number : 0; }

  void Apply(std::string_view op) {
    if (op == "q") {
      stack_.push_back(state_);
    } else if (op == "Q") {
      // A Q with nothing saved changes nothing. The text position and the pending path are not
      // part of State, so q and Q leave them alone.
      if (!stack_.empty()) {
        state_ = stack_.back();
        stack_.pop_back();
      }
    } else if (op == "w") {
      state_.line_width = Num(0);
    } else if (op == "d") {
      // An empty array, as in "[] 0 d", means a solid line.
      state_.dashed = !operands_.empty() && !operands_[0].array.empty();
    } else if (op == "rg") {
      state_.fill = Color{ToByte(Num(0)), ToByte(Num(1)), ToByte(Num(2))};
    } else if (op == "g") {
      state_.fill = Color{ToByte(Num(0)), ToByte(Num(0)), ToByte(Num(0))};
    } else if (op == "Tf") {
      state_.font = operands_.empty() ? "" : operands_[0].text;
      state_.size = Num(1);
    } else if (op == "BT") {
      line_x_ = line_y_ = 0;
    } else if (op == "Td") {
      // Td moves relative to the last line start, whereas Tm sets the position outright: "50 700
      // Td" and then "0 -14 Td" after BT lead to 50, 686.
      line_x_ += Num(0);
      line_y_ += Num(1);
    } else if (op == "Tm") {
      line_x_ = Num(4);
      line_y_ = Num(5);
    } else if (op == "Tj") {
      drawing_.texts.push_back(TextRun{operands_.empty() ? "" : operands_[0].text, state_.font,
                                       state_.size, line_x_, height_ - line_y_, state_.fill,
                                       state_.clipped, state_.clip});
    } else if (op == "cm") {
      for (int i = 0; i < 6; ++i) state_.cm[i] = Num(i);
    } else if (op == "Do") {
      // The lower edge is at cm[5] and the height is cm[3], so both come off to reach the top: on
      // a page 800 high, "100 0 0 40 50 700 cm" gives y = 800 - 700 - 40 = 60.
      drawing_.images.push_back(PlacedImage{state_.cm[4], height_ - state_.cm[5] - state_.cm[3],
                                            state_.cm[0], state_.cm[3]});
    } else {
      ApplyPath(op);
    }
  }

  void ApplyPath(std::string_view op) {
    if (op == "m") {
      current_x_ = start_x_ = Num(0);
      current_y_ = start_y_ = Num(1);
    } else if (op == "l") {
      path_.push_back(
          Segment{current_x_, height_ - current_y_, Num(0), height_ - Num(1), 0, false});
      current_x_ = Num(0);
      current_y_ = Num(1);
    } else if (op == "h") {
      path_.push_back(Segment{current_x_, height_ - current_y_, start_x_, height_ - start_y_, 0,
                              false});
    } else if (op == "re") {
      // The upper edge whatever the sign of the height: on a page 800 high, y 700 with height 20
      // and y 720 with height -20 both give top 720 and a stored y of 80.
      const double top = std::max(Num(1), Num(1) + Num(3));
      rects_.push_back(Rectangle{Num(0), height_ - top, std::abs(Num(2)), std::abs(Num(3)), false,
                                 0, false});
    } else if (op == "S" || op == "s") {
      for (Segment segment : path_) {
        segment.line_width = state_.line_width;
        segment.dashed = state_.dashed;
        drawing_.segments.push_back(segment);
      }
      EndPath(false);
    } else if (op == "f" || op == "F" || op == "f*") {
      // Only the rectangles of a filled path are recorded; EndPath drops its line segments.
      EndPath(true);
    } else if (op == "W") {
      // The clipping path takes effect when the path is ended; a rectangle is all the writer uses.
      if (!rects_.empty()) {
        state_.clipped = true;
        state_.clip = rects_.back();
      }
    } else if (op == "n") {
      // Ends the path unpainted, so a rectangle used just for clipping does not appear among the
      // drawn ones.
      path_.clear();
      rects_.clear();
    }
  }

  // Gives the pending rectangles the current line style and empties both lists for the next path.
  // It does not record segments, so stroking has to copy them before calling this.
  void EndPath(bool filled) {
    for (Rectangle rect : rects_) {
      rect.filled = filled;
      rect.line_width = state_.line_width;
      rect.dashed = state_.dashed;
      drawing_.rectangles.push_back(rect);
    }
    path_.clear();
    rects_.clear();
  }

  std::string_view s_;
  double height_;
  std::vector<Operand> operands_;
  State state_;
  std::vector<State> stack_;
  double line_x_ = 0, line_y_ = 0;
  double current_x_ = 0, current_y_ = 0, start_x_ = 0, start_y_ = 0;
  std::vector<Segment> path_;
  std::vector<Rectangle> rects_;
  PageDrawing drawing_;
};

}  // namespace

std::vector<TextRun> PageDrawing::Find(const std::string& text) const {
  std::vector<TextRun> found;
  for (const TextRun& run : texts) {
    if (run.text == text) found.push_back(run);
  }
  return found;
}

std::string PageDrawing::AllText() const {
  std::string all;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) all.push_back('|');
    all += texts[i].text;
  }
  return all;
}

PageDrawing ReadPage(const pdf::Document& doc, int page) {
  // The parser holds only a view of this string, so it must stay alive until Parse returns.
  const std::string content = doc.PageContent(page);
  return PageParser(content, doc.PageSize().height).Parse();
}

}  // namespace testing_support
