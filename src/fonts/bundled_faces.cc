/*
 * Picks one of three built-in faces from a family name and a weight, and gives the bytes of a
 * chosen face. The views own nothing, so callers have nothing to free.
 */
#include "fonts/bundled_faces.h"

#include <cctype>

namespace fonts {

// Defined in the source that the build generates from third_party/liberation/.
extern const std::string_view kLiberationSerifRegular;
extern const std::string_view kLiberationSerifBold;
extern const std::string_view kLiberationSansItalic;

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char can hold for bytes from 0x80
    // up; hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view BundledFaceData(BundledFace face) {
  switch (face) {
    case BundledFace::kSerifRegular: return kLiberationSerifRegular;
    case BundledFace::kSerifBold: return kLiberationSerifBold;
    case BundledFace::kSansItalic: return kLiberationSansItalic;
  }
  // Reached only by a value outside the enumerators.
  return kLiberationSerifRegular;
}

BundledFace BundledFaceFor(std::string_view family, bool bold) {
  if (SameIgnoringCase(family, "Helvetica") || SameIgnoringCase(family, "Arial")) {
    return BundledFace::kSansItalic;
  }
  return bold ? BundledFace::kSerifBold : BundledFace::kSerifRegular;
}

}  // namespace fonts
