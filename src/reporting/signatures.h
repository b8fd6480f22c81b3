// Hand-drawn signatures: one pen position per line, "x,y", in the signature's own units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reporting {

// One pen position; Vis is false for a pen-up point (the next visible point starts a new stroke).
struct SigPoint {
  double X = 0;
  double Y = 0;
  bool Vis = false;
};
using SigPoints = std::vector<SigPoint>;

// Splits a signature text (an inline block or a file's content, as run control read it) at every
// LF; a CR before an LF or at the very end belongs to the line end and is dropped.
std::vector<std::string> ReadCSVSigFile(std::string_view text);

// One point per line. A line without a comma, or whose x or y is zero or does not read in full as a
// finite plain decimal number, is a pen-up point.
SigPoints ParseSignatures(const std::vector<std::string>& lines);

}  // namespace reporting
