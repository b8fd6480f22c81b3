// Breaking a text into lines that fit a given width, measured in a document's current font, so a
// report can keep a long value inside its own column or frame instead of leaving that to the writer,
// which only knows the page's margins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdfwriter/layout/document.h"

namespace reporting {

// The lines of `text`, each at most `width` wide as the writer draws it in the current font of
// `doc`. Lines break after the last blank that still fits, which is dropped; a word wider than a
// line is cut between characters (Document::CharacterEnd), never inside one. A text that fits is one
// line, unchanged; an empty text is one empty line.
std::vector<std::string> WrapText(const pdf::Document& doc, std::string_view text, double width);

}  // namespace reporting
