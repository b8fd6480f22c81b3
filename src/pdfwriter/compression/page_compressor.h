// Compression of closed pages, on a second thread where one pays, so that drawing the next pages
// and compressing the last ones overlap.
//
// Each page is one job, compressed on its own by one compressor, so the bytes never depend on
// where or when a page was compressed. A job's text is only read during Submit (a page that waits
// for the worker is copied), so the caller draws the next page into the same buffer. A job's result
// goes to a string the caller names, which it must neither read nor move until Finish() has
// returned. The first failure is held: no job is begun after it (those waiting are dropped) and
// Finish() reports it. Memory running out while a job is compressed, on whichever thread, reaches
// the caller as std::bad_alloc from Submit, Finish or Failed, as from any allocation of its own. Destroying a compressor stops its thread (the page being compressed is
// finished, waiting pages are dropped) and joins it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pdf {

class PageCompressor {
 public:
  // What a job's text is, which may decide how hard it is worth compressing: a page's content, or
  // an object stream (numbered dictionaries that the fastest level already compresses well).
  enum class Kind { kPageContent, kObjectStream };
  // Compresses `text` of kind `kind` into `out` as one whole stream; false when it fails. Each is
  // only ever called by one thread at a time, so it may own a FlateCompressor.
  using PieceFunction = std::function<bool(std::string_view text, Kind kind, std::string& out)>;
  // Makes a PieceFunction for each thread that compresses (two where the drawing thread helps the
  // worker); all must give the same bytes for the same text.
  using PieceFunctions = std::function<PieceFunction()>;
  // kAuto: a second thread when the machine has more than one core and the toolchain has threads.
  enum class Mode { kAuto, kSynchronous, kBackground };

  virtual ~PageCompressor() = default;
  // Hands over a closed page's text; `*out` receives the compressed piece. Compresses on the
  // caller's thread while a few pages are already waiting, so that the raw pages held stay few.
  // Does nothing once a job failed.
  virtual void Submit(std::string_view text, std::string* out, Kind kind = Kind::kPageContent) = 0;
  // The same for a text the caller gives up: a job that waits for the worker keeps it rather than a
  // copy.
  virtual void SubmitOwned(std::string text, std::string* out, Kind kind) {
    Submit(text, out, kind);
  }
  // Waits until every page handed over is compressed; false when any job failed.
  virtual bool Finish() = 0;
  // Whether a job has failed so far; never waits.
  virtual bool Failed() const = 0;
};

// Flate compression with compressors of its own, at the page writer's levels (kGlyphCodePageLevel
// for page content showing glyph codes, kPageLevel for the rest and for object streams).
PageCompressor::PieceFunction FlatePages();

// A compressor in `mode` running functions `make_compress` makes (kBackground falls back to
// synchronous work where the toolchain has no threads, or a thread cannot be started).
std::unique_ptr<PageCompressor> MakePageCompressor(PageCompressor::Mode mode,
                                                   PageCompressor::PieceFunctions make_compress);

}  // namespace pdf
