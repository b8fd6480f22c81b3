#include "pdfwriter/fonts/font_set.h"

#include <utility>

#include "pdfwriter/fonts/embedded_face_font.h"
#include "pdfwriter/fonts/standard_font.h"
#include "pdfwriter/fonts/win_ansi_face_font.h"

namespace pdf {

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

Font* FontSet::Add(std::unique_ptr<Font> font) {
  fonts_.push_back(std::move(font));
  return fonts_.back().get();
}

}  // namespace pdf
