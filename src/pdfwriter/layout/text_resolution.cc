// Choosing, for each text, between the standard font and a bundled face.
#include "pdfwriter/fonts/bundled_faces.h"
#include "pdfwriter/layout/document_impl.h"

namespace pdf {

void Document::Impl::ResolveOther(std::string_view text, ResolvedText& resolved) {
  if (writer.ArchivalTitle()) {
    ResolveArchival(text, resolved);
    return;
  }
  if (base::Utf8ToWindows1252(text, resolved.storage)) {
    resolved.text = resolved.storage;
    return;
  }
  // Bytes that are no UTF-8 are Windows-1252 characters, as in a source that is not UTF-8.
  if (!base::IsValidUtf8(text)) return;
  const FontStyle style = font_choice.style;
  const bool bold = style == FontStyle::kBold || style == FontStyle::kBoldItalic;
  resolved.face = writer.Fonts().Bundled(BundledFaceFor(font_choice.family, bold));
  if (resolved.face != nullptr) return;
  // Without a face the letters beyond Windows-1252 show as question marks.
  resolved.storage.clear();
  for (size_t i = 0; i < text.size();) {
    const int byte = base::Windows1252Byte(base::NextCodePoint(text, i));
    resolved.storage.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  resolved.text = resolved.storage;
}

// Archival documents embed every font: all text is drawn with the bundled face that stands in for
// the current font, as UTF-8 (texts that are bytes, or no UTF-8, are Windows-1252 characters).
void Document::Impl::ResolveArchival(std::string_view text, ResolvedText& resolved) {
  const FontStyle style = font_choice.style;
  const bool bold = style == FontStyle::kBold || style == FontStyle::kBoldItalic;
  resolved.face = writer.Fonts().Bundled(BundledFaceFor(font_choice.family, bold));
  if (resolved.face == nullptr) return;  // The bundled faces are tested to load.
  if (text_encoding == base::TextEncoding::kWindows1252 || !base::IsValidUtf8(text)) {
    resolved.storage = base::Windows1252ToUtf8(text);
    resolved.text = resolved.storage;
  }
}

}  // namespace pdf
