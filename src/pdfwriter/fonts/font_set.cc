/*
 * Getters look in their own map first and, on a miss, build the font, pass it to Add and keep the
 * returned pointer, so a repeated request gives the same object. Add holds the ownership; the maps
 * only point into its list. A chain sits on the bundled font of the same face, and the chains
 * share one MachineFaces, made with the first of them. A face that fails to load is not recorded,
 * so the next request tries again.
 */
#include "pdfwriter/fonts/font_set.h"

#include <utility>

#include "base/text_encoding.h"
#include "pdfwriter/fonts/embedded_face_font.h"
#include "pdfwriter/fonts/standard_font.h"
#include "pdfwriter/fonts/win_ansi_face_font.h"

namespace pdf {

// Keyed by the metrics entry, not the family text, so requests that resolve to the same entry
// share one font.
Font* FontSet::Standard(std::string_view family, FontStyle style) {
  const BaseFont* metrics = FindBaseFont(family, style);
  if (metrics == nullptr) return nullptr;
  auto found = standard_.find(metrics);
  if (found != standard_.end()) return found->second;
  Font* font = Add(std::make_unique<StandardFont>(*metrics));
  standard_.emplace(metrics, font);
  return font;
}

Font* FontSet::Bundled(BundledFace which) {
  auto found = bundled_.find(which);
  if (found != bundled_.end()) return found->second;
  base::Result<std::unique_ptr<EmbeddedFont>> face =
      EmbeddedFont::Create(BundledFaceData(which));
  if (!face.ok()) return nullptr;
  Font* font = Add(std::make_unique<EmbeddedFaceFont>(std::move(face).value()));
  bundled_.emplace(which, font);
  return font;
}

Font* FontSet::WinAnsi(BundledFace which) {
  auto found = win_ansi_.find(which);
  if (found != win_ansi_.end()) return found->second;
  base::Result<std::unique_ptr<WinAnsiFaceFont>> face =
      WinAnsiFaceFont::Create(BundledFaceData(which));
  if (!face.ok()) return nullptr;
  Font* font = Add(std::move(face).value());
  win_ansi_.emplace(which, font);
  return font;
}

Font* FontSet::Chain(BundledFace which) {
  if (!MachineFaces::Available()) return nullptr;
  auto found = chains_.find(which);
  if (found != chains_.end()) return found->second;
  // The cast holds because Bundled stores nothing but EmbeddedFaceFont. Going through it lets the
  // chain and direct users record their glyphs in one font.
  auto* bundled = static_cast<EmbeddedFaceFont*>(Bundled(which));
  if (bundled == nullptr) return nullptr;
  // The named faces are copied here, so SetNamedFaces has to come before the first chain to have
  // an effect on it.
  if (machine_faces_ == nullptr) machine_faces_ = std::make_unique<MachineFaces>(named_faces_);
  const bool bold = which == BundledFace::kSerifBold;
  const bool serif = which != BundledFace::kSansItalic;
  Font* chain = Add(MakeFaceChain(*bundled, *machine_faces_, bold, serif));
  chains_.emplace(which, chain);
  return chain;
}

// A tab or a joiner does not count as lacking, since it draws nothing. An unreadable face gives
// false.
bool FontSet::BundledLacksAny(BundledFace which, std::string_view utf8) {
  auto* bundled = static_cast<EmbeddedFaceFont*>(Bundled(which));
  if (bundled == nullptr) return false;
  const fonts::TrueTypeFace& face = bundled->Embedded().Face();
  for (size_t at = 0; at < utf8.size();) {
    const char32_t code = base::NextCodePoint(utf8, at);
    if (!DrawsNothing(code) && !face.HasGlyphFor(code)) return true;
  }
  return false;
}

std::vector<std::string> FontSet::FaceNotes() const {
  if (machine_faces_ != nullptr) return machine_faces_->Notes();
  // Without faces from the machine in this build, a named face is never used: say so.
  if (!MachineFaces::Available() && !named_faces_.empty()) {
    return MachineFaces(named_faces_).Notes();
  }
  return {};
}

// Growing the list moves the owning pointers, not the fonts, so pointers handed out earlier stay
// valid.
Font* FontSet::Add(std::unique_ptr<Font> font) {
  fonts_.push_back(std::move(font));
  return fonts_.back().get();
}

}  // namespace pdf
