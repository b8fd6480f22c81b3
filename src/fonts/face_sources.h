// Where faces for characters beyond the bundled faces are found: font files and folders the user
// names (tried first), then the faces installed on the machine, as fontconfig knows them (Linux,
// where the program is built with it).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fonts {

// One face of a font file: the file and the face's place in it (0 unless it is a collection).
struct FaceLocation {
  std::string path;
  unsigned index = 0;
  bool operator==(const FaceLocation&) const = default;
};

// The faces of named files and folders, and one message for each that could not be read.
struct ListedFaces {
  std::vector<FaceLocation> faces;
  std::vector<std::string> errors;
};

// The faces of `paths`, in order: a font file gives each face it holds; a folder gives those of its
// font files (.ttf, .otf, .ttc, .otc in any letter case), in name order, not looking into the
// folders inside it. A damaged file, or a name that is neither, gives an error instead.
ListedFaces ListFaces(const std::vector<std::string>& paths);

// The faces installed on the machine. Contract: the same machine and question give the same face.
class InstalledFaces {
 public:
  virtual ~InstalledFaces() = default;
  // The installed face that the system prefers for `code` in a `serif` or sans-serif family of
  // `bold` weight, when one covers it.
  virtual std::optional<FaceLocation> Find(char32_t code, bool bold, bool serif) = 0;
};

// The machine's installed faces (fontconfig), or nullptr where the program has no way to ask.
std::unique_ptr<InstalledFaces> MakeInstalledFaces();

}  // namespace fonts
