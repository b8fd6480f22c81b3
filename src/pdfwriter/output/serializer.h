// Writes a finished document as PDF bytes: catalogue, page tree, one shared resource dictionary,
// document information, fonts (each writes its own objects), images, pages with their content
// streams, cross-reference table.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "pdfwriter/types.h"
#include "pdfwriter/fonts/font.h"
#include "pdfwriter/images/image_object.h"
#include "pdfwriter/output/object_writer.h"

namespace pdf {

namespace tagging {
class StructureTree;
}  // namespace tagging

// The first number after the fixed objects (catalogue, page tree, resources, information).
inline constexpr int kFirstDocumentObject = 5;

// One content stream of a page, Flate-compressed (`flate`) or plain. `data` is the stream's bytes:
// `own`, or, when `kept`, bytes the page writer keeps until the file is written (a closed page's
// opening, compressed as it closed), which the file refers to where they are instead of copying.
struct ContentStream {
  std::string_view data;
  std::string own;
  bool flate = false;
  bool kept = false;

  // Makes a copy of `bytes` the stream's data.
  void Own(std::string_view bytes) {
    own.assign(bytes);
    data = own;
    kept = false;
  }
  // Makes `bytes`, which stay as they are until the file is written, the stream's data.
  void Keep(std::string_view bytes) {
    data = bytes;
    kept = true;
  }
};

// A page's content: one stream, or two when the page was saved in an opening compressed as it
// closed and a tail written once the page count was known.
struct PageStreams {
  ContentStream first;
  ContentStream second;
  bool has_second = false;
};

struct SerializerInput {
  Size page_size;
  size_t page_count = 0;
  // Fills `out` (cleared by the caller) with page `index`'s (0-based) content streams, the page
  // count in place of any alias; false when compression fails.
  std::function<bool(size_t index, PageStreams& out)> page_stream;
  size_t held_bytes = 0;  // What the pages hold now, for sizing the output.
  const std::vector<const Font*>& fonts;  // In the order the resources list them.
  const std::vector<ImageObject>& images;
  long long creation_time = 0;  // Seconds since 1970 UTC.
  // Set: a PDF/A-1b file with this title (metadata, output intent, file identifier).
  const std::optional<std::string>& archival_title;
  // Set: a tagged PDF/UA-1 file with this structure tree (which numbered the pages), title and
  // language.
  const tagging::StructureTree* tags = nullptr;
  std::string_view tagged_title;
  std::string_view language;
  // Set: the file is signed; its signature's placeholder is written last (SealSignature fills it).
  const SignatureFields* signature = nullptr;
  // Signed and tagged: the number the structure tree keeps for the field's Form element, and that
  // element's parent.
  int signature_element = 0;
  int signature_element_parent = 0;
};

// The whole PDF file, holding the kept content streams where they are. Fails only when
// compression fails.
base::Result<PdfFile> SerializePdf(const SerializerInput& input);

}  // namespace pdf
