// A bundled face that a document draws with, for text the standard fonts cannot show: the font
// (which records the glyphs used) and the name the page resources give it.
#pragma once

#include <memory>
#include <string>

#include "fonts/bundled_faces.h"
#include "fonts/embedded_font.h"

namespace pdf {

struct EmbeddedFace {
  fonts::BundledFace which;
  std::unique_ptr<fonts::EmbeddedFont> font;
  std::string resource_name;  // The face's PostScript name.
};

}  // namespace pdf
