// Hand-drawn signatures: one pen position per line, "x,y", in the signature's own units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace reporting {

// One pen position; `visible` is false for a pen-up point (the next visible point starts a new
// stroke).
struct SignaturePoint {
  double x = 0;
  double y = 0;
  bool visible = false;
};
using SignaturePoints = std::vector<SignaturePoint>;

// Limits of a signature text, far above any real signature (a few thousand points): a file is
// refused unread beyond kMaxSignatureBytes, a text of more than kMaxSignatureLines lines before its
// lines are made.
inline constexpr uint64_t kMaxSignatureBytes = 64ull << 20;
inline constexpr size_t kMaxSignatureLines = 10'000'000;

// The most points of one signature that are drawn; a longer list is thinned (ThinSignature).
inline constexpr size_t kMaxDrawnSignaturePoints = 50'000;

// Splits a signature text (an inline block or a file's content, as run control read it) at every
// LF; a CR before an LF or at the very end belongs to the line end and is dropped. Fails only for a
// text of more lines than the limit (a Status::Refusal naming it).
base::Result<std::vector<std::string>> SplitSignatureLines(std::string_view text);

// The lines `text` writes, each a point: the empty piece after a final LF, which
// SplitSignatureLines still gives (a pen lift ending the list), is no line of its own. The line
// limit counts these.
size_t SignatureLinesWritten(std::string_view text);

// One point per line. A line without a comma, or whose x or y is zero or does not read in full as a
// finite plain decimal number, is a pen-up point.
SignaturePoints ParseSignatures(const std::vector<std::string>& lines);

// `points` unchanged when it holds at most `max_points`; otherwise at most `max_points` points that
// draw the same strokes in the same shape: pen lifts stay (runs of them count once), strokes of a
// single point (which draw nothing) go, every stroke keeps its first and last point, and the points
// between are thinned evenly over the whole signature. Only when even that is too many are whole
// strokes left out, evenly too.
SignaturePoints ThinSignature(const SignaturePoints& points,
                              size_t max_points = kMaxDrawnSignaturePoints);

// A signature's points as they are drawn, and how many its text holds.
struct SignatureReading {
  SignaturePoints points;
  size_t read = 0;
};
// The points of a signature text as ThinSignature(ParseSignatures(SplitSignatureLines(text)))
// gives them, read straight from the text in two passes: neither its lines nor all its points are
// ever held, so a signature at its limits costs little more than its text. Fails as
// SplitSignatureLines does.
base::Result<SignatureReading> ReadSignaturePoints(std::string_view text,
                                                   size_t max_points = kMaxDrawnSignaturePoints);

}  // namespace reporting
