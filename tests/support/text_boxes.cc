/*
 * Turns text runs read from a page into rectangles and compares them. BoxOf measures a run with
 * the PDF writer's own font metrics, VisibleBoxOf trims that to the clipping rectangle, and
 * Overprints tests the trimmed boxes pairwise with Overlap. Inside is a separate containment check
 * with a looser tolerance.
 */
#include "support/text_boxes.h"

#include <algorithm>

#include "pdfwriter/layout/document.h"

namespace testing_support {
namespace {

// Overlap must exceed this, so rounding does not turn a shared edge into an overprint.
constexpr double kTouch = 1e-6;
constexpr double kSlack = 0.01;

pdf::FontStyle StyleOf(const std::string& font) {
  const bool bold = font.find("Bold") != std::string::npos;
  const bool italic =
      font.find("Italic") != std::string::npos || font.find("Oblique") != std::string::npos;
  if (bold && italic) return pdf::FontStyle::kBoldItalic;
  if (bold) return pdf::FontStyle::kBold;
  if (italic) return pdf::FontStyle::kItalic;
  return pdf::FontStyle::kRegular;
}

// "Times-Bold" gives "Times"; without a hyphen, find returns npos and the whole name is kept.
std::string FamilyOf(const std::string& font) { return font.substr(0, font.find('-')); }

}  // namespace

Box BoxOf(const TextRun& run) {
  pdf::Document scratch(pdf::Orientation::kPortrait);
  scratch.SetFont(FamilyOf(run.font), StyleOf(run.font), run.size);
  std::string text = run.text;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // With y downwards, size 10 on baseline 100 gives top 93 and bottom 102.
  return {run.x, run.x + scratch.TextWidth(text), run.baseline - 0.7 * run.size,
          run.baseline + 0.2 * run.size};
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right - kTouch && b.left < a.right - kTouch && a.top < b.bottom - kTouch &&
         b.top < a.bottom - kTouch;
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack &&
         inner.top >= outer.top - kSlack && inner.bottom <= outer.bottom + kSlack;
}

Box VisibleBoxOf(const TextRun& run) {
  Box box = BoxOf(run);
  if (run.clipped) {
    // Intersects the two rectangles: text from x 10 to 60, clipped at x 20 with width 30, becomes
    // 20 to 50.
    box.left = std::max(box.left, run.clip.x);
    box.right = std::min(box.right, run.clip.x + run.clip.w);
    box.top = std::max(box.top, run.clip.y);
    box.bottom = std::min(box.bottom, run.clip.y + run.clip.h);
  }
  return box;
}

std::vector<std::string> Overprints(const PageDrawing& page) {
  std::vector<std::string> found;
  std::vector<Box> boxes;
  for (const TextRun& run : page.texts) boxes.push_back(VisibleBoxOf(run));
  for (size_t i = 0; i < boxes.size(); ++i) {
    // Starting after i reports each pair once and never compares a run with itself.
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (Overlap(boxes[i], boxes[j])) found.push_back(page.texts[j].text + " over " + page.texts[i].text);
    }
  }
  return found;
}

}  // namespace testing_support
