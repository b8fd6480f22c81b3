// The sRGB colour profile that archival PDFs name as their output intent: an ICC version 2 profile
// made by tools/srgb_icc.cc with Little CMS and compiled into the program (third_party/icc).
#pragma once

#include <string_view>

namespace pdf {

// The profile's bytes (static data); three components (RGB).
extern const std::string_view kSrgbIccProfile;

// The registry name of the colour space the profile describes, as the output intent names it.
inline constexpr std::string_view kSrgbConditionIdentifier = "sRGB IEC61966-2.1";

}  // namespace pdf
