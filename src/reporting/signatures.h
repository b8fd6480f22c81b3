// Hand-drawn signatures: one pen position per line, "x,y", in the signature's own units.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"

namespace reporting {

// One pen position; Vis is false for a pen-up point (the next visible point starts a new stroke).
struct SigPoint {
  double X = 0;
  double Y = 0;
  bool Vis = false;
};
using SigPoints = std::vector<SigPoint>;

// Reads a signature text (inline when it holds a comma, otherwise a file path) and splits it at
// every LF; a CR before an LF or at the very end belongs to the line end and is dropped.
base::Result<std::vector<std::string>> ReadCSVSigFile(const std::string& file);

// One point per line. A line without a comma, or whose x or y is zero or does not read in full as a
// finite plain decimal number, is a pen-up point.
SigPoints ParseSignatures(const std::vector<std::string>& lines);

}  // namespace reporting
