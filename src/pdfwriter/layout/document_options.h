// The modes a document is made in. Whoever creates a document chooses them once and hands them to
// its constructor; nothing that draws on the document changes them afterwards. A default-made value
// is an ordinary PDF. A new mode is a new field here, with the default that keeps the file as it
// was.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pdf {

class Signer;

struct DocumentOptions {
  // The title an archival or tagged document declares in its document information and XMP (UTF-8).
  std::string title;
  // PDF/A-1b: XMP metadata beside the document information, an sRGB output intent, a file
  // identifier, every font embedded, pictures without transparency or CMYK.
  bool archival = false;
  // PDF/UA-1: a structure tree, every text drawn with an embedded face, every mark tagged content
  // or an artifact.
  bool tagged = false;
  // The language a tagged document declares, a BCP 47 tag ("en-US").
  std::string language;
  // Set: the saved file is signed by this signer over all of its bytes, a PAdES signature whose
  // time is the creation time, with `signature_reason` and `signature_location` (UTF-8; empty:
  // none). Its field is invisible; a tagged document tags it. A failed signature fails the save.
  std::shared_ptr<const Signer> signer;
  std::string signature_reason;
  std::string signature_location;
  // Font files and folders whose faces draw the characters the bundled faces lack, tried before
  // the faces installed on the machine (a file gives each face it holds, a folder its font files
  // in name order).
  std::vector<std::string> font_sources;
};

}  // namespace pdf
