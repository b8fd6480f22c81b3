// Choosing between the standard font and a bundled face for each text.
#include "fonts/bundled_faces.h"
#include "pdfwriter/document_impl.h"

namespace pdf {

void Document::Impl::Resolve(std::string_view text, ResolvedText& resolved) const {
  resolved.text = text;
  resolved.face = nullptr;
  if (text_encoding == base::TextEncoding::kWindows1252 || base::IsAscii(text)) return;
  if (base::Utf8ToWindows1252(text, resolved.storage)) {
    resolved.text = resolved.storage;
    return;
  }
  // Bytes that are no UTF-8 are Windows-1252 characters, as in a source that is not UTF-8.
  if (!base::IsValidUtf8(text)) return;
  resolved.face = CurrentFace();
  if (resolved.face == nullptr) {
    // Without a face the letters beyond Windows-1252 show as question marks.
    resolved.storage.clear();
    for (size_t i = 0; i < text.size();) {
      const int byte = base::Windows1252Byte(base::NextCodePoint(text, i));
      resolved.storage.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    resolved.text = resolved.storage;
  }
}

EmbeddedFace* Document::Impl::CurrentFace() const {
  const bool bold = gs.style == FontStyle::kBold || gs.style == FontStyle::kBoldItalic;
  const fonts::BundledFace which = fonts::BundledFaceFor(gs.family, bold);
  for (const auto& face : faces) {
    if (face->which == which) return face.get();
  }
  base::Result<std::unique_ptr<fonts::EmbeddedFont>> font =
      fonts::EmbeddedFont::Create(fonts::BundledFaceData(which));
  if (!font.ok()) return nullptr;  // The bundled faces are tested to load; this cannot happen.
  auto face = std::make_unique<EmbeddedFace>();
  face->which = which;
  face->resource_name = font.value()->Face().PostScriptName();
  face->font = std::move(font).value();
  faces.push_back(std::move(face));
  return faces.back().get();
}

}  // namespace pdf
