// The faces from the machine that a document draws the characters with that its bundled faces
// lack: first those the settings name (files and folders, in order), then the installed face the
// system prefers for the character (fontconfig). Each face is opened once, on first need, and the
// first opened face that covers a character draws it, so the choice depends only on the text and
// the machine's faces. What the log says comes from here: which face drew how many characters,
// which character no face has, and which named face could not be read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pdfwriter/fonts/font.h"

namespace pdf {

class EmbeddedFaceFont;

class MachineFaces {
 public:
  // Faces named by the settings: font files or folders of them, tried before the installed ones.
  explicit MachineFaces(std::vector<std::string> named);
  ~MachineFaces();
  MachineFaces(const MachineFaces&) = delete;
  MachineFaces& operator=(const MachineFaces&) = delete;

  // Whether this build draws with faces from the machine at all (it needs HarfBuzz).
  static bool Available();

  // The font that draws `code`, for text whose bundled face is `bold` and `serif` or not; nullptr
  // when no face has it.
  Font* FontFor(char32_t code, bool bold, bool serif);
  // Notes that `font` (one FontFor gave) drew `code`, and that no face had `code`.
  void NoteDrawn(const Font* font, char32_t code);
  void NoteUncovered(char32_t code);
  // The log's lines, in the order things first happened.
  std::vector<std::string> Notes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A font that draws each character in `bundled` when it has it and otherwise in the face `faces`
// find for it; nullptr in a build without faces from the machine.
std::unique_ptr<Font> MakeFaceChain(EmbeddedFaceFont& bundled, MachineFaces& faces, bool bold,
                                    bool serif);

}  // namespace pdf
