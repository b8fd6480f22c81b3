/*
 * Turns the font files and folders a user names into a flat list of faces, each a path and an
 * index. Every path is handled by itself: a failure adds a message and the walk goes on.
 * Filesystem queries report through error codes, and paths cross between UTF-8 strings and the
 * platform's form at the edges.
 */
#include "fonts/face_sources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/ascii.h"
#include "fonts/opentype_face.h"

namespace fonts {
namespace {

std::filesystem::path PathOf(const std::string& name) {
#if defined(_WIN32)
  // Windows would read a plain narrow string in the ANSI code page; char8_t marks it as UTF-8.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
  return std::filesystem::path(name);
#endif
}

std::string NameOf(const std::filesystem::path& path) {
#if defined(_WIN32)
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
#else
  return path.string();
#endif
}

bool IsFontFileName(const std::filesystem::path& path) {
  const std::string extension = NameOf(path.extension());
  for (const char* known : {".ttf", ".otf", ".ttc", ".otc"}) {
    if (base::EqualsIgnoringAsciiCase(extension, known)) return true;
  }
  return false;
}

// Appends the faces of one font file, or an error naming it.
void AddFile(const std::string& path, ListedFaces& listed) {
  base::Result<unsigned> count = OpenTypeFace::FaceCount(path);
  if (!count.ok()) {
    listed.errors.push_back(count.error());
    return;
  }
  if (count.value() == 0) {
    listed.errors.push_back("font " + path + ": not a TrueType or OpenType font file");
    return;
  }
  // A collection of three faces adds indices 0, 1 and 2.
  for (unsigned index = 0; index < count.value(); ++index) listed.faces.push_back({path, index});
}

}  // namespace

ListedFaces ListFaces(const std::vector<std::string>& paths) {
  ListedFaces listed;
  for (const std::string& path : paths) {
    std::error_code error;
    const std::filesystem::path given = PathOf(path);
    if (std::filesystem::is_directory(given, error)) {
      std::vector<std::filesystem::path> files;
      for (std::filesystem::directory_iterator it(given, error), end; !error && it != end;
           it.increment(error)) {
        // An entry whose type cannot be read is skipped, since the next successful increment
        // clears the error.
        if (it->is_regular_file(error) && IsFontFileName(it->path())) files.push_back(it->path());
      }
      if (error) {
        listed.errors.push_back("font folder " + path + ": " + error.message());
        continue;
      }
      // Directory iteration has no set order; sorting keeps the order of faces repeatable.
      std::sort(files.begin(), files.end());
      for (const std::filesystem::path& file : files) AddFile(NameOf(file), listed);
      if (files.empty()) listed.errors.push_back("font folder " + path + ": holds no font file");
    } else if (std::filesystem::is_regular_file(given, error)) {
      // A file named directly is tried whatever its extension.
      AddFile(path, listed);
    } else {
      listed.errors.push_back("font " + path + ": no such file or folder");
    }
  }
  return listed;
}

}  // namespace fonts
