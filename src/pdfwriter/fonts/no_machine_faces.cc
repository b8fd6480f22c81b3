// Built without HarfBuzz: characters the bundled faces lack show as white squares, as they always
// did; a Fonts= setting is reported as unused.
#include "pdfwriter/fonts/machine_faces.h"

namespace pdf {

struct MachineFaces::State {
  std::vector<std::string> named;
};

MachineFaces::MachineFaces(std::vector<std::string> named) : state_(std::make_unique<State>()) {
  state_->named = std::move(named);
}
MachineFaces::~MachineFaces() = default;

bool MachineFaces::Available() { return false; }

Font* MachineFaces::FontFor(char32_t, bool, bool) { return nullptr; }
void MachineFaces::NoteDrawn(const Font*, char32_t) {}
void MachineFaces::NoteUncovered(char32_t) {}

std::vector<std::string> MachineFaces::Notes() const {
  std::vector<std::string> notes;
  for (const std::string& path : state_->named) {
    notes.push_back("font " + path + ": not used, this program draws with its own faces only");
  }
  return notes;
}

std::unique_ptr<Font> MakeFaceChain(EmbeddedFaceFont&, MachineFaces&, bool, bool) {
  return nullptr;
}

}  // namespace pdf
