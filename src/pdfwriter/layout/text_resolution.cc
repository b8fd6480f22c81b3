// Choosing, for each text, between the standard font and a bundled face.
#include <algorithm>
#include <iterator>

#include "pdfwriter/fonts/bundled_faces.h"
#include "pdfwriter/layout/bidi_text.h"
#include "pdfwriter/layout/document_impl.h"
#include "pdfwriter/layout/unicode_text.h"

namespace pdf {

void Document::Impl::ResolveOther(std::string_view text, ResolvedText& resolved) {
  if (writer.EmbedsAllFonts() && !writer.Tagged()) {
    ResolveArchival(text, resolved);
    return;
  }
  // Windows-1252 text is composed already and holds nothing that draws nothing: it is drawn as
  // before, without the Unicode steps below.
  if (base::Utf8ToWindows1252(text, resolved.storage)) {
    resolved.text = resolved.storage;
    UseWindows1252Face(resolved);
    return;
  }
  // Bytes that are no UTF-8 are Windows-1252 characters, as in a source that is not UTF-8.
  if (!base::IsValidUtf8(text)) {
    UseWindows1252Face(resolved);
    return;
  }
  std::string composed = ComposedForDrawing(text);
  // Accents typed apart, or a zero-width space or joiner, may have stood between the text and
  // Windows-1252.
  if (!NeedsReordering(composed) &&
      base::Utf8ToWindows1252(WithoutJoiners(composed), resolved.storage)) {
    resolved.text = resolved.storage;
    UseWindows1252Face(resolved);
    return;
  }
  resolved.storage = std::move(composed);
  resolved.text = resolved.storage;
  resolved.face = FaceFor(resolved.text);
  if (resolved.face != nullptr) {
    DropJoinersUnlessShaped(resolved);
    return;
  }
  resolved.storage = WithoutJoiners(resolved.storage);
  // Without a face the letters beyond Windows-1252 show as question marks.
  std::string marks;
  for (size_t i = 0; i < resolved.storage.size();) {
    const int byte = base::Windows1252Byte(base::NextCodePoint(resolved.storage, i));
    marks.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  resolved.storage = std::move(marks);
  resolved.text = resolved.storage;
}

// Archival documents embed every font: all text is drawn with the bundled face that stands in for
// the current font, as UTF-8 (texts that are bytes, or no UTF-8, are Windows-1252 characters).
// (Tagged documents, archival or not, draw Windows-1252 text with the face as a simple font.)
void Document::Impl::ResolveArchival(std::string_view text, ResolvedText& resolved) {
  resolved.face = BundledFace();
  if (resolved.face == nullptr) return;  // The bundled faces are tested to load.
  if (text_encoding == base::TextEncoding::kWindows1252 || !base::IsValidUtf8(text)) {
    resolved.storage = base::Windows1252ToUtf8(text);
    resolved.text = resolved.storage;
  } else if (!base::IsAscii(text)) {
    resolved.storage = ComposedForDrawing(text);
    resolved.text = resolved.storage;
    resolved.face = FaceFor(resolved.text);
    DropJoinersUnlessShaped(resolved);
  }
}

// The joiners matter only to shaping: a text the bundled face draws alone goes without them, as
// it always has.
void Document::Impl::DropJoinersUnlessShaped(ResolvedText& resolved) {
  if (resolved.face == nullptr || resolved.face->DrawsInRuns()) return;
  if (resolved.storage.find("\xE2\x80\x8C") == std::string::npos &&
      resolved.storage.find("\xE2\x80\x8D") == std::string::npos) {
    return;
  }
  resolved.storage = WithoutJoiners(resolved.storage);
  resolved.text = resolved.storage;
}

pdf::BundledFace Document::Impl::BundledFaceChoice() const {
  const FontStyle style = font_choice.style;
  const bool bold = style == FontStyle::kBold || style == FontStyle::kBoldItalic;
  return BundledFaceFor(font_choice.family, bold);
}

Font* Document::Impl::BundledFace() { return writer.Fonts().Bundled(BundledFaceChoice()); }

// The bundled face draws what it has; a text with a character it lacks goes to the font that
// draws such characters with faces from the machine, where the build has them.
Font* Document::Impl::FaceFor(std::string_view utf8) {
  const pdf::BundledFace which = BundledFaceChoice();
  FontSet& fonts = writer.Fonts();
  if (fonts.BundledLacksAny(which, utf8)) {
    if (Font* chain = fonts.Chain(which)) return chain;
  }
  return fonts.Bundled(which);
}

Font* Document::Impl::Windows1252Face() {
  if (!writer.Tagged()) return nullptr;
  const FontStyle style = font_choice.style;
  const bool bold = style == FontStyle::kBold || style == FontStyle::kBoldItalic;
  return writer.Fonts().WinAnsi(BundledFaceFor(font_choice.family, bold));
}

void Document::Impl::UseWindows1252Face(ResolvedText& resolved) {
  resolved.face = Windows1252Face();
  if (resolved.face == nullptr) return;
  auto shows_nothing = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
           byte == 0x90 || byte == 0x9D;
  };
  const std::string_view text = resolved.text;
  if (std::none_of(text.begin(), text.end(), shows_nothing)) return;
  std::string kept;
  std::remove_copy_if(text.begin(), text.end(), std::back_inserter(kept), shows_nothing);
  resolved.storage = std::move(kept);
  resolved.text = resolved.storage;
}

size_t Document::Impl::CharacterEnd(std::string_view text, size_t at) const {
  const bool bytes = text_encoding == base::TextEncoding::kWindows1252;
  // An ASCII letter followed by another (or by nothing) is a character of its own.
  const bool ascii_pair = static_cast<unsigned char>(text[at]) < 0x80 &&
                          (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) < 0x80);
  if (bytes || ascii_pair) return at + 1;
  return pdf::CharacterEnd(text, at);
}

}  // namespace pdf
