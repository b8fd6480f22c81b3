// The fonts of one document: each is made once, on first request, and lives as long as the
// document, so pages and the serializer can refer to it by pointer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdfwriter/fonts/bundled_faces.h"
#include "pdfwriter/types.h"
#include "pdfwriter/fonts/font.h"
#include "pdfwriter/fonts/machine_faces.h"
#include "pdfwriter/fonts/standard_font_metrics.h"

namespace pdf {

class FontSet {
 public:
  // The standard font of `family` and `style` (families as FindBaseFont takes them), or nullptr for
  // an unknown family.
  Font* Standard(std::string_view family, FontStyle style);
  // The bundled face `which` as an embedded font (EmbeddedFaceFont), or nullptr when it cannot be
  // read (the bundled faces are tested to read).
  Font* Bundled(BundledFace which);
  // The bundled face `which` as a simple font for Windows-1252 text (WinAnsiFaceFont), or nullptr
  // when it cannot be read.
  Font* WinAnsi(BundledFace which);
  // The font that draws text with the bundled face `which` and, for the characters it lacks, with
  // faces from the machine (MachineFaces); nullptr in a build without them.
  Font* Chain(BundledFace which);
  // Whether the bundled face `which` lacks a character of `utf8` that draws something.
  bool BundledLacksAny(BundledFace which, std::string_view utf8);
  // Font files and folders to draw with before the installed faces (a Fonts= setting).
  void SetNamedFaces(std::vector<std::string> named) { named_faces_ = std::move(named); }
  // What the log says of the faces from the machine: see MachineFaces::Notes.
  std::vector<std::string> FaceNotes() const;
  // Takes ownership of a font of another kind and returns it.
  Font* Add(std::unique_ptr<Font> font);
  // Every font made so far, in order of making.
  const std::vector<std::unique_ptr<Font>>& All() const { return fonts_; }

 private:
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<const BaseFont*, Font*> standard_;
  std::unordered_map<BundledFace, Font*> bundled_;
  std::unordered_map<BundledFace, Font*> win_ansi_;
  std::unordered_map<BundledFace, Font*> chains_;
  std::vector<std::string> named_faces_;
  std::unique_ptr<MachineFaces> machine_faces_;
};

}  // namespace pdf
