/*
 * Picks one of three bundled faces from a family name and weight, and hands out the font file that
 * belongs to a face.
 */
#include "pdfwriter/fonts/bundled_faces.h"

#include "base/ascii.h"

namespace pdf {

// Defined in the source that the build generates from third_party/liberation/.
extern const std::string_view kLiberationSerifRegular;
// Without extern, a const at namespace scope would be private to this source and could not refer
// to the generated definition.
extern const std::string_view kLiberationSerifBold;
extern const std::string_view kLiberationSansItalic;

std::string_view BundledFaceData(BundledFace face) {
  switch (face) {
    case BundledFace::kSerifRegular: return kLiberationSerifRegular;
    case BundledFace::kSerifBold: return kLiberationSerifBold;
    case BundledFace::kSansItalic: return kLiberationSansItalic;
  }
  // Reached only by a value outside the enumeration.
  return kLiberationSerifRegular;
}

BundledFace BundledFaceFor(std::string_view family, bool bold) {
  if (base::EqualsIgnoringAsciiCase(family, "Helvetica") ||
      base::EqualsIgnoringAsciiCase(family, "Arial")) {
    return BundledFace::kSansItalic;
  }
  return bold ? BundledFace::kSerifBold : BundledFace::kSerifRegular;
}

}  // namespace pdf
