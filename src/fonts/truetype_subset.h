// A glyph-keeping TrueType subset: every glyph keeps its number, so the glyph ids that a PDF shows
// through an identity map stay valid, but the outlines of glyphs nobody uses are emptied. The
// tables a PDF viewer and an archival validator need are kept (head, hhea, maxp, hmtx, loca, glyf,
// cvt, fpgm, prep, post without glyph names, name, OS/2); the rest (cmap, kerning, layout tables)
// are dropped, since a PDF reaches glyphs by number.
#pragma once

#include <set>
#include <string>

#include "fonts/truetype_face.h"

namespace fonts {

// The glyphs `used` adds the components of composite glyphs and glyph 0 to.
std::set<GlyphId> CloseOverComponents(const TrueTypeFace& face, const std::set<GlyphId>& used);

// The subset font file keeping the outlines of `used` (closed over components, .notdef included).
// `keep_cmap`: the face's cmap stays, for a PDF that reaches glyphs through an encoding (a simple
// TrueType font) rather than by number.
std::string SubsetKeepingGlyphIds(const TrueTypeFace& face, const std::set<GlyphId>& used,
                                  bool keep_cmap = false);

}  // namespace fonts
