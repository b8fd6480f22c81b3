/*
 * Finds a face from the machine for a character and remembers hits and misses, so each character
 * is searched for once. Faces already open are tried first, the named ones leading, and the
 * installed faces are asked only when none of those covers it. Drawing then reports back through
 * NoteDrawn and NoteUncovered, and Notes turns these records and the opening errors into log
 * lines.
 */
#include "pdfwriter/fonts/machine_faces.h"

#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "fonts/face_sources.h"
#include "fonts/opentype_face.h"
#include "pdfwriter/fonts/shaped_face_font.h"

namespace pdf {

// One opened face, where it came from, and the characters it drew.
struct OpenedFace {
  fonts::FaceLocation location;
  std::unique_ptr<ShapedFaceFont> font;
  // A set, so the log counts distinct characters: drawing "abba" counts 2.
  std::set<char32_t> drawn;
};

struct MachineFaces::State {
  std::vector<std::string> named;
  bool named_opened = false;
  bool installed_asked = false;
  std::unique_ptr<fonts::InstalledFaces> installed;
  // Held by pointer so that the entries in `used_order` stay valid as the list grows.
  std::vector<std::unique_ptr<OpenedFace>> faces;  // Named ones first, then in order found.
  std::set<std::string> resource_names;
  std::unordered_map<char32_t, Font*> chosen;
  // Misses found by lookup, which measuring also triggers; `uncovered_order` takes only characters
  // reported as drawn, so measuring alone logs nothing.
  std::unordered_set<char32_t> uncovered;
  // The log's lines: errors as they happen, the faces used and the characters no face has at the
  // end, each in the order of first use.
  std::vector<std::string> errors;
  std::vector<const OpenedFace*> used_order;
  std::vector<char32_t> uncovered_order;
  // Path and face index together, so one bad face in a collection does not block its others, and
  // its error is logged once.
  std::set<std::pair<std::string, unsigned>> failed;

  OpenedFace* Open(const fonts::FaceLocation& location) {
    if (failed.count({location.path, location.index}) != 0) return nullptr;
    base::Result<std::unique_ptr<fonts::OpenTypeFace>> face =
        fonts::OpenTypeFace::Open(location.path, location.index);
    if (!face.ok()) {
      failed.insert({location.path, location.index});
      errors.push_back(face.error());
      return nullptr;
    }
    std::string name = face.value()->PostScriptName();
    // Resource names must differ within a document: a second face named "Foo" becomes "Foo-2", a
    // third "Foo-3".
    for (int n = 2; resource_names.count(name) != 0; ++n) {
      name = face.value()->PostScriptName() + "-" + std::to_string(n);
    }
    resource_names.insert(name);
    auto opened = std::make_unique<OpenedFace>();
    opened->location = location;
    opened->font = std::make_unique<ShapedFaceFont>(std::move(face).value(), name);
    faces.push_back(std::move(opened));
    return faces.back().get();
  }

  void OpenNamed() {
    if (named_opened) return;
    // Set before listing, so that errors are not gathered again for every character looked up.
    named_opened = true;
    fonts::ListedFaces listed = fonts::ListFaces(named);
    for (std::string& error : listed.errors) errors.push_back(std::move(error));
    for (const fonts::FaceLocation& location : listed.faces) Open(location);
  }
};

MachineFaces::MachineFaces(std::vector<std::string> named) : state_(std::make_unique<State>()) {
  state_->named = std::move(named);
}
MachineFaces::~MachineFaces() = default;

bool MachineFaces::Available() { return true; }

// `bold` and `serif` reach only the installed search. The first face found for a character is kept
// whatever the style, so a later call with another style gets the same one.
Font* MachineFaces::FontFor(char32_t code, bool bold, bool serif) {
  State& s = *state_;
  auto known = s.chosen.find(code);
  if (known != s.chosen.end()) return known->second;
  if (s.uncovered.count(code) != 0) return nullptr;
  s.OpenNamed();
  Font* found = nullptr;
  for (const auto& face : s.faces) {
    if (face->font->Face().Covers(code)) {
      found = face->font.get();
      break;
    }
  }
  if (found == nullptr) {
    if (!s.installed_asked) {
      // A separate flag, because a null `installed` can also mean that asking gave nothing.
      s.installed_asked = true;
      s.installed = fonts::MakeInstalledFaces();
    }
    if (s.installed != nullptr) {
      if (std::optional<fonts::FaceLocation> location = s.installed->Find(code, bold, serif)) {
        bool opened_before = false;
        // Every open face was searched above without success, so opening one of them again would
        // only add a duplicate.
        for (const auto& face : s.faces) opened_before |= face->location == *location;
        if (!opened_before) {
          OpenedFace* face = s.Open(*location);
          // The opened face is checked itself rather than relying on Find. One that lacks the
          // character stays in `faces` and may serve later ones.
          if (face != nullptr && face->font->Face().Covers(code)) found = face->font.get();
        }
      }
    }
  }
  if (found == nullptr) {
    s.uncovered.insert(code);
    return nullptr;
  }
  s.chosen.emplace(code, found);
  return found;
}

void MachineFaces::NoteDrawn(const Font* font, char32_t code) {
  for (const auto& face : state_->faces) {
    if (face->font.get() != font) continue;
    // Tested before the insert below: an empty set marks the first use, which fixes the face's
    // place in the log.
    if (face->drawn.empty()) state_->used_order.push_back(face.get());
    face->drawn.insert(code);
    return;
  }
}

void MachineFaces::NoteUncovered(char32_t code) {
  State& s = *state_;
  for (char32_t noted : s.uncovered_order) {
    if (noted == code) return;
  }
  s.uncovered_order.push_back(code);
}

std::vector<std::string> MachineFaces::Notes() const {
  const State& s = *state_;
  std::vector<std::string> notes = s.errors;
  for (const OpenedFace* face : s.used_order) {
    const size_t count = face->drawn.size();
    notes.push_back("using " + face->font->Face().FamilyName() + " (" + face->location.path +
                    ") for " + std::to_string(count) +
                    (count == 1 ? " character" : " characters"));
  }
  for (char32_t code : s.uncovered_order) {
    // Room for "U+", up to eight hex digits and the terminator, 11 bytes at most. Short codes are
    // padded, as in U+05D0.
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    notes.push_back(std::string("no font has ") + name +
                    ": it shows as a white square; name a font file or folder that has it in a "
                    "Fonts= settings line, or install such a font");
  }
  return notes;
}

}  // namespace pdf
