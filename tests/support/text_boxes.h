// The boxes that drawn texts cover on a page, for tests that check that no two texts overprint and
// that every text stays inside its frame.
#pragma once

#include <string>
#include <vector>

#include "support/page_reader.h"

namespace testing_support {

// Page coordinates, y downwards.
struct Box {
  double left = 0, right = 0, top = 0, bottom = 0;
};

// The box of a run's glyphs, trailing blanks left out: from 0.7 of the size above the baseline to
// 0.2 below it, as wide as the writer measures the text in the run's font.
Box BoxOf(const TextRun& run);

// True when the boxes share more than an edge.
bool Overlap(const Box& a, const Box& b);

// True when `inner` lies within `outer`, edges included (to a hundredth of a point).
bool Inside(const Box& inner, const Box& outer);

// The part of `run` that can be seen: its box cut by its clipping rectangle, if it has one.
Box VisibleBoxOf(const TextRun& run);

// "a over b" for every pair of runs of the page whose visible boxes overlap.
std::vector<std::string> Overprints(const PageDrawing& page);

}  // namespace testing_support
