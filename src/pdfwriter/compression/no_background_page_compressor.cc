// Where the toolchain has no threads: no worker is ever offered, and pages are compressed as they
// are handed over.
#include "pdfwriter/compression/background_page_compressor.h"

namespace pdf {

bool BackgroundCompressionPays() { return false; }

std::unique_ptr<PageCompressor> MakeBackgroundPageCompressor(PageCompressor::PieceFunctions,
                                                             size_t) {
  return nullptr;
}

}  // namespace pdf
