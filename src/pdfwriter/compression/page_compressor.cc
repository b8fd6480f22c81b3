#include "pdfwriter/compression/page_compressor.h"

#include <utility>

#include "pdfwriter/compression/background_page_compressor.h"
#include "pdfwriter/compression/flate.h"

namespace pdf {
namespace {

// Compresses each page as it is handed over, on the caller's thread.
class SynchronousPageCompressor final : public PageCompressor {
 public:
  explicit SynchronousPageCompressor(PieceFunction compress) : compress_(std::move(compress)) {}

  void Submit(std::string_view text, std::string* out, Kind kind) override {
    if (!failed_ && !compress_(text, kind, *out)) failed_ = true;
  }
  bool Finish() override { return !failed_; }
  bool Failed() const override { return failed_; }

 private:
  PieceFunction compress_;
  bool failed_ = false;
};

// Chooses between a second thread and the caller's at the first page handed over, so that a
// document whose pages all stay open until the save (a one-page report) never asks how many cores
// the machine has.
class AutoPageCompressor final : public PageCompressor {
 public:
  explicit AutoPageCompressor(PieceFunctions make_compress)
      : make_compress_(std::move(make_compress)) {}

  void Submit(std::string_view text, std::string* out, Kind kind) override {
    Choose();
    chosen_->Submit(text, out, kind);
  }
  void SubmitOwned(std::string text, std::string* out, Kind kind) override {
    Choose();
    chosen_->SubmitOwned(std::move(text), out, kind);
  }
  bool Finish() override { return !chosen_ || chosen_->Finish(); }
  bool Failed() const override { return chosen_ && chosen_->Failed(); }

 private:
  void Choose() {
    if (chosen_) return;
    chosen_ = MakePageCompressor(BackgroundCompressionPays() ? Mode::kBackground : Mode::kSynchronous,
                                 std::move(make_compress_));
  }

  PieceFunctions make_compress_;
  std::unique_ptr<PageCompressor> chosen_;
};

}  // namespace

PageCompressor::PieceFunction FlatePages() {
  // Shared only so that the function may be copied; one thread at a time uses it.
  auto plain = std::make_shared<FlateCompressor>(kPageLevel);
  auto glyph_codes = std::make_shared<FlateCompressor>(kGlyphCodePageLevel);
  return [plain, glyph_codes](std::string_view text, PageCompressor::Kind kind, std::string& out) {
    const bool glyph_code_page =
        kind == PageCompressor::Kind::kPageContent && ShowsGlyphCodes(text);
    FlateCompressor& flate = glyph_code_page ? *glyph_codes : *plain;
    std::string_view compressed;
    if (!flate.Compress(text, compressed)) return false;
    out.assign(compressed);
    return true;
  };
}

std::unique_ptr<PageCompressor> MakePageCompressor(PageCompressor::Mode mode,
                                                   PageCompressor::PieceFunctions make_compress) {
  if (mode == PageCompressor::Mode::kAuto) {
    return std::make_unique<AutoPageCompressor>(std::move(make_compress));
  }
  if (mode == PageCompressor::Mode::kBackground) {
    if (auto background = MakeBackgroundPageCompressor(make_compress)) return background;
  }
  return std::make_unique<SynchronousPageCompressor>(make_compress());
}

}  // namespace pdf
