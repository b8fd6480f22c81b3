// The TrueType faces compiled into the program, metric-compatible with the standard fonts the
// reports use, for text the standard fonts cannot show.
#pragma once

#include <string_view>

namespace pdf {

enum class BundledFace { kSerifRegular, kSerifBold, kSansItalic };

// The font file of `face` (static data, valid for the whole run).
std::string_view BundledFaceData(BundledFace face);

// The bundled face closest to a standard font: "Times" regular or bold (italic styles take the
// upright face of the same weight), "Helvetica"/"Arial" (any style: the one sans face bundled is
// the oblique); any other family takes the serif face of its weight. Family matched ignoring case.
BundledFace BundledFaceFor(std::string_view family, bool bold);

}  // namespace pdf
