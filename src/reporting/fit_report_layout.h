// When a block of the fit report moves to a new page. The writer breaks the page by itself before
// any text cell that would reach below its break line (pdf::Document::PageBreakY), which would tear
// a block apart or drop a line under the wrong heading; the report therefore checks its blocks
// against that line first.
#pragma once

#include "reporting/page_frame.h"

namespace reporting::fit_layout {

// The card's frame, and the vertical steps between its text lines.
inline constexpr double kCardHeight = 155;
inline constexpr double kCardLineHeight = 10;
inline constexpr double kCardFirstLine = 5;      // Below the card's top.
inline constexpr double kCardLinePitch = kCardLineHeight * kLineStep;
inline constexpr double kCardDeviceGap = 20;     // Twice the font size, after the device line.

// True when a text cell of height `h` with its top at `y` ends on or above the break line.
constexpr bool CellFits(double y, double h, double break_line) { return y + h <= break_line; }

// How far below the card's top its last text line is written: the notes line when there are
// notes, else the expiry line; both one line lower when the company heads the card.
constexpr double CardLastLineOffset(bool with_company, bool with_notes) {
  double device = kCardFirstLine + (with_company ? kCardLinePitch : 0);
  // Subject, respirator, operator, protocol, fit factor and expiry follow the device line.
  double expiry = device + kCardDeviceGap + 5 * kCardLinePitch;
  return with_notes ? expiry + kCardLinePitch : expiry;
}

// True when a card `card_height` high whose top would be at `y` must start a new page: its frame
// would reach the page's bottom edge, or its last line, `last_line_offset` below its top, would
// cross the break line.
constexpr bool CardNeedsNewPage(double y, double page_height, double break_line,
                                double card_height, double last_line_offset) {
  if (y + card_height >= page_height) return true;
  return !CellFits(y + last_line_offset, kCardLineHeight, break_line);
}

// The same for a card whose lines all fit on one line each.
constexpr bool CardNeedsNewPage(double y, double page_height, double break_line, bool with_company,
                                bool with_notes) {
  return CardNeedsNewPage(y, page_height, break_line, kCardHeight,
                          CardLastLineOffset(with_company, with_notes));
}

}  // namespace reporting::fit_layout
