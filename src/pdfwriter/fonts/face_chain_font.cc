// A font made of a bundled face and the faces from the machine that draw what it lacks: text is
// split into runs of one face and one direction, each measured and drawn by its face (shaped by
// HarfBuzz in a face from the machine), and the runs of a line put in visual order by the
// bidirectional algorithm.
#include <algorithm>

#include "base/text_encoding.h"
#include "pdfwriter/fonts/embedded_face_font.h"
#include "pdfwriter/fonts/machine_faces.h"
#include "pdfwriter/fonts/shaped_face_font.h"
#include "pdfwriter/layout/bidi_text.h"
#include "pdfwriter/layout/unicode_text.h"

namespace pdf {
namespace {

// A character that belongs to no script of its own (a space, a digit, punctuation): it stays in
// the face of the letters around it when that face has it, so that a name is shaped as one run.
bool IsCommon(char32_t code) {
  if (code < 0x80) {
    return !((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'));
  }
  return code == 0xA0 || (code >= 0x2000 && code <= 0x206F) || (code >= 0x3000 && code <= 0x303F) ||
         (code >= 0xFF00 && code <= 0xFF0F);
}

// One run of characters in one face at one embedding level.
struct Run {
  size_t begin = 0;
  size_t end = 0;
  Font* font = nullptr;
  ShapedFaceFont* shaped = nullptr;  // The same font when it is a face from the machine.
  uint8_t level = 0;
  bool right_to_left() const { return (level & 1) != 0; }
};

class FaceChainFont final : public Font {
 public:
  FaceChainFont(EmbeddedFaceFont& bundled, MachineFaces& faces, bool bold, bool serif)
      : bundled_(bundled), faces_(faces), bold_(bold), serif_(serif) {}

  // Never shown whole: its lines are drawn run by run in the fonts of the runs.
  std::string_view ResourceName() const override { return bundled_.ResourceName(); }
  bool DrawsInRuns() const override { return true; }

  GlyphAdvance Advance(std::string_view text, size_t at) const override {
    size_t next = at;
    const char32_t code = base::NextCodePoint(text, next);
    ShapedFaceFont* face = FaceFor(code);
    if (face == nullptr) return bundled_.Advance(text, at);
    return face->Advance(text, at);
  }

  long long Units(std::string_view text) const override {
    long long units = 0;
    for (const Run& run : Runs(text)) units += Width(text, run);
    return units;
  }

  void AppendShowOperand(std::string_view text, std::string& out) override {
    bundled_.AppendShowOperand(text, out);  // Not reached: lines are placed run by run.
  }
  void WriteObjects(ObjectWriter&, int) const override {}

  PlacedLine PlaceLine(std::string_view text, double room_units) override {
    std::vector<Run> runs = Runs(text);
    InVisualOrder(runs);
    PlacedLine line;
    double pen = 0;
    for (const Run& run : runs) {
      const std::string_view piece = text.substr(run.begin, run.end - run.begin);
      const double width = static_cast<double>(Width(text, run));
      const bool fits = room_units < 0 || pen + width <= room_units + kFitTolerance;
      if (run.shaped != nullptr) {
        if (!fits) {
          line.cut = true;
          break;
        }
        ShapedFaceFont::ShapedRun shaped = run.shaped->Shaped(piece, run.right_to_left());
        for (PlacedRun& placed : shaped.pieces) {
          placed.x_units += pen;
          line.runs.push_back(std::move(placed));
        }
        // Readers put right-to-left glyphs back in typed order themselves, and would turn an
        // ActualText of it round once more.
        if (!shaped.copies_as_typed && !run.right_to_left()) line.copies_as_typed = false;
        NoteDrawn(run.shaped, piece);
      } else {
        std::string shown = run.right_to_left() ? VisualOrder(piece) : std::string(piece);
        if (!fits) {
          // Only the characters that end within the room, from the left.
          size_t end = 0;
          double units = pen;
          while (end < shown.size()) {
            const size_t next = CharacterEnd(shown, end);
            units += static_cast<double>(bundled_.Units(std::string_view(shown).substr(end, next - end)));
            if (units > room_units + kFitTolerance) break;
            end = next;
          }
          shown.resize(end);
          line.cut = true;
        }
        if (!shown.empty()) line.runs.push_back(PlacedRun{&bundled_, pen, 0, shown});
        NoteUncovered(piece);
        if (line.cut) break;
      }
      pen += width;
    }
    return line;
  }

 private:
  static constexpr double kFitTolerance = 1e-6;

  ShapedFaceFont* FaceFor(char32_t code) const {
    if (DrawsNothing(code) || bundled_.Embedded().Face().HasGlyphFor(code)) return nullptr;
    return static_cast<ShapedFaceFont*>(faces_.FontFor(code, bold_, serif_));
  }

  long long Width(std::string_view text, const Run& run) const {
    const std::string_view piece = text.substr(run.begin, run.end - run.begin);
    if (run.shaped != nullptr) return run.shaped->Units(piece, run.right_to_left());
    return bundled_.Units(piece);
  }

  // The runs of `text` in typed order: a new one wherever the face or the level changes.
  std::vector<Run> Runs(std::string_view text) const {
    std::vector<uint8_t> levels;
    if (NeedsReordering(text)) levels = BidiLevels(text);
    std::vector<Run> runs;
    for (size_t at = 0; at < text.size();) {
      const size_t end = CharacterEnd(text, at);
      size_t next = at;
      const char32_t code = base::NextCodePoint(text, next);
      ShapedFaceFont* shaped = FaceFor(code);
      const uint8_t level = levels.empty() ? 0 : levels[at];
      if (!runs.empty()) {
        Run& last = runs.back();
        const bool joins_previous =
            DrawsNothing(code) ||
            (shaped == nullptr && last.shaped != nullptr && IsCommon(code) &&
             last.shaped->Face().Covers(code));
        if (joins_previous) shaped = last.shaped;
        if (last.shaped == shaped && last.level == level) {
          last.end = end;
          at = end;
          continue;
        }
      }
      Font* font = shaped != nullptr ? static_cast<Font*>(shaped) : &bundled_;
      runs.push_back(Run{at, end, font, shaped, level});
      at = end;
    }
    return runs;
  }

  // Reverses every sequence of runs at each level from the highest down to the lowest odd one.
  static void InVisualOrder(std::vector<Run>& runs) {
    uint8_t highest = 0, lowest_odd = 0xFF;
    for (const Run& run : runs) {
      highest = std::max(highest, run.level);
      if ((run.level & 1) != 0) lowest_odd = std::min(lowest_odd, run.level);
    }
    if (lowest_odd == 0xFF) return;
    for (int level = highest; level >= lowest_odd; --level) {
      for (size_t i = 0; i < runs.size();) {
        if (runs[i].level < level) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < runs.size() && runs[j].level >= level) ++j;
        std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
        i = j;
      }
    }
  }

  void NoteDrawn(ShapedFaceFont* face, std::string_view piece) {
    for (size_t at = 0; at < piece.size();) {
      const char32_t code = base::NextCodePoint(piece, at);
      if (!DrawsNothing(code)) faces_.NoteDrawn(face, code);
    }
  }

  // Characters of a bundled run that the bundled face lacks (no face has them).
  void NoteUncovered(std::string_view piece) {
    for (size_t at = 0; at < piece.size();) {
      const char32_t code = base::NextCodePoint(piece, at);
      if (!DrawsNothing(code) && !bundled_.Embedded().Face().HasGlyphFor(code)) {
        faces_.NoteUncovered(code);
      }
    }
  }

  EmbeddedFaceFont& bundled_;
  MachineFaces& faces_;
  bool bold_;
  bool serif_;
};

}  // namespace

std::unique_ptr<Font> MakeFaceChain(EmbeddedFaceFont& bundled, MachineFaces& faces, bool bold,
                                    bool serif) {
  return std::make_unique<FaceChainFont>(bundled, faces, bold, serif);
}

}  // namespace pdf
