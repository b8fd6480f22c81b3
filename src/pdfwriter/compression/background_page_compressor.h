// The page compressor with a worker thread of its own. Where the toolchain has no std::thread the
// build puts in no_background_page_compressor.cc instead, which never offers one. The drawing thread hands a closed page over and goes on drawing; when
// `queued_pages` pages are already waiting, it compresses the page itself instead of waiting, so
// that both cores compress while drawing outpaces one, and the raw pages held stay few.
#pragma once

#include <cstddef>
#include <memory>

#include "pdfwriter/compression/page_compressor.h"

namespace pdf {

// Enough to absorb a slow page without holding many raw ones (measured on the 100,000-row log).
inline constexpr size_t kQueuedPages = 2;

// Whether a worker thread pays: the toolchain has threads and the machine more than one core.
bool BackgroundCompressionPays();

// A compressor with a worker thread, or nullptr where the toolchain has no threads.
std::unique_ptr<PageCompressor> MakeBackgroundPageCompressor(
    PageCompressor::PieceFunctions make_compress, size_t queued_pages = kQueuedPages);

}  // namespace pdf
