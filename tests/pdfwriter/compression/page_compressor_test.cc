// Closed pages compressed on the drawing thread or on a second one: the same bytes either way, the
// first failure held, and the worker stopped on every path.
#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pdfwriter/compression/flate.h"
#include "pdfwriter/compression/page_compressor.h"
#include "pdfwriter/page/page_writer.h"
#if GR_HAVE_STD_THREAD
#include "pdfwriter/compression/background_page_compressor.h"
#endif

namespace {

using pdf::PageCompressor;
using Mode = PageCompressor::Mode;
using Kind = PageCompressor::Kind;

// Page-like text, different for each page.
std::string PageText(int page) {
  std::string text = "0 J 0 j\n";
  for (int line = 0; line < 40; ++line) {
    text += "BT 40 " + std::to_string(800 - line * 12) + " Td (Row " +
            std::to_string(page * 40 + line) + " of the log) Tj ET\n";
  }
  return text;
}

// Flate compressors that fail on the `failing`th job (0-based) and every job after, counted over
// all the compressors made; a failed job writes nothing.
PageCompressor::PieceFunctions FailingFrom(int failing) {
  auto jobs = std::make_shared<std::atomic<int>>(0);
  return [jobs, failing] {
    return PageCompressor::PieceFunction(
        [flate = pdf::FlatePages(), jobs, failing](std::string_view text, Kind kind,
                                                   std::string& out) {
          return (*jobs)++ < failing && flate(text, kind, out);
        });
  };
}

class PageCompressorTest : public testing::TestWithParam<Mode> {};

// Every page is drawn into the same buffer, as the page writer does: a page still waiting for the
// worker must not see the next one's text. Every third text is given up to the compressor instead
// (as object streams are), and comes out the same.
TEST_P(PageCompressorTest, EachPageIsCompressedOnItsOwnInOrder) {
  constexpr int kPages = 60;
  std::vector<std::string> out(kPages);
  auto compressor = pdf::MakePageCompressor(GetParam(), pdf::FlatePages);
  std::string drawing;
  for (int page = 0; page < kPages; ++page) {
    if (page % 3 == 2) {
      compressor->SubmitOwned(PageText(page), &out[page], Kind::kPageContent);
      continue;
    }
    drawing = PageText(page);
    compressor->Submit(drawing, &out[page]);
  }
  drawing.assign(drawing.size(), 'x');
  ASSERT_TRUE(compressor->Finish());
  EXPECT_FALSE(compressor->Failed());
  auto alone = pdf::FlatePages();
  for (int page = 0; page < kPages; ++page) {
    std::string expected;
    ASSERT_TRUE(alone(PageText(page), Kind::kPageContent, expected));
    EXPECT_EQ(out[page], expected) << "page " << page;
  }
}

// With two threads compressing, which pages were begun before the failure depends on timing; that
// only those are written does not.
TEST_P(PageCompressorTest, TheFirstFailureIsHeldAndTheRestDropped) {
  constexpr int kPages = 8;
  std::vector<std::string> out(kPages);
  auto compressor = pdf::MakePageCompressor(GetParam(), FailingFrom(3));
  for (int page = 0; page < kPages; ++page) compressor->Submit(PageText(page), &out[page]);
  EXPECT_FALSE(compressor->Finish());
  EXPECT_TRUE(compressor->Failed());
  int written = 0;
  for (const std::string& piece : out) written += piece.empty() ? 0 : 1;
  EXPECT_EQ(written, 3);
  if (GetParam() == Mode::kSynchronous) {
    for (int page = 0; page < kPages; ++page) EXPECT_EQ(out[page].empty(), page >= 3) << page;
  }
}

// Going away joins the worker without waiting for the pages still queued; a page it did write is
// whole (the sanitizer job runs this under ThreadSanitizer too).
TEST_P(PageCompressorTest, ADocumentNeverFinishedStopsItsWorker) {
  std::vector<std::string> out(20);  // Outlives the compressor, as the pages do in the writer.
  auto compressor = pdf::MakePageCompressor(GetParam(), pdf::FlatePages);
  for (int page = 0; page < 20; ++page) compressor->Submit(PageText(page), &out[page]);
  compressor.reset();
  const PageCompressor::PieceFunction alone = pdf::FlatePages();
  for (int page = 0; page < 20; ++page) {
    if (out[page].empty()) continue;
    std::string expected;
    ASSERT_TRUE(alone(PageText(page), Kind::kPageContent, expected));
    EXPECT_EQ(out[page], expected) << "page " << page;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PageCompressorTest,
                         testing::Values(Mode::kSynchronous, Mode::kBackground, Mode::kAuto));

#if GR_HAVE_STD_THREAD
TEST(BackgroundPageCompressorTest, AQueueOfOnePageStillCompressesEveryPage) {
  constexpr int kPages = 30;
  std::vector<std::string> out(kPages);
  auto compressor = pdf::MakeBackgroundPageCompressor(pdf::FlatePages, 1);
  for (int page = 0; page < kPages; ++page) compressor->Submit(PageText(page), &out[page]);
  ASSERT_TRUE(compressor->Finish());
  for (int page = 0; page < kPages; ++page) EXPECT_FALSE(out[page].empty()) << page;
}

// Compressors whose allocations fail on any thread but the one that made them.
PageCompressor::PieceFunctions OutOfMemoryOffThread(std::thread::id drawing_thread) {
  return [drawing_thread] {
    return PageCompressor::PieceFunction(
        [flate = pdf::FlatePages(), drawing_thread](std::string_view text, Kind kind,
                                                   std::string& out) {
          if (std::this_thread::get_id() != drawing_thread) throw std::bad_alloc();
          return flate(text, kind, out);
        });
  };
}

// Memory running out on the worker reaches the drawing thread as its own would, at whichever call
// comes next (here Finish, and every call after it), instead of ending the process.
TEST(BackgroundPageCompressorTest, MemoryRunningOutOnTheWorkerIsThrownOnTheDrawingThread) {
  std::vector<std::string> out(3);
  auto compressor =
      pdf::MakeBackgroundPageCompressor(OutOfMemoryOffThread(std::this_thread::get_id()), 2);
  compressor->Submit(PageText(0), &out[0]);  // Starts the worker, which takes this first page.
  EXPECT_THROW(compressor->Finish(), std::bad_alloc);
  EXPECT_THROW(compressor->Failed(), std::bad_alloc);
  EXPECT_THROW(compressor->Submit(PageText(1), &out[1]), std::bad_alloc);
  EXPECT_TRUE(out[1].empty());
  compressor.reset();  // Still stops and joins its worker.
}
#endif

// --- Through the page writer ------------------------------------------------------------------

// A many-page document, the page-count alias on every fifth page, made with `compressor`.
std::string ManyPages(std::unique_ptr<PageCompressor> compressor) {
  pdf::PageWriter writer(pdf::Size{595, 842}, std::move(compressor));
  writer.SetPageCountAlias("{nb}");
  writer.SetPageCountText(true);
  pdf::Font* font = writer.Fonts().Standard("Helvetica", pdf::FontStyle::kRegular);
  for (int page = 0; page < 120; ++page) {
    writer.OpenPage(pdf::GraphicsState{});
    writer.SetFont(font, 9);
    for (int line = 0; line < 60; ++line) {
      writer.ShowText(40, 40 + line * 12, "Row " + std::to_string(page * 60 + line));
    }
    if (page % 5 == 0) writer.ShowText(40, 800, "Page " + std::to_string(page + 1) + " of {nb}");
  }
  writer.AddAliasDigitsToFaces("{nb}");
  auto bytes = writer.Serialize(pdf::OutputOptions{"{nb}", true, 1700000000});
  EXPECT_TRUE(bytes.ok()) << bytes.status().message();
  return bytes.ok() ? bytes.value() : std::string();
}

std::unique_ptr<PageCompressor> Compressor(Mode mode) {
  return pdf::MakePageCompressor(mode, pdf::FlatePages);
}

TEST(PageWriterCompressionTest, TheWorkerMakesTheSameBytesAsTheDrawingThread) {
  const std::string synchronous = ManyPages(Compressor(Mode::kSynchronous));
  ASSERT_FALSE(synchronous.empty());
  EXPECT_EQ(ManyPages(Compressor(Mode::kBackground)), synchronous);
  EXPECT_EQ(ManyPages(Compressor(Mode::kAuto)), synchronous);
}

TEST(PageWriterCompressionTest, AClosedPageReadsBackAsDrawn) {
  pdf::PageWriter writer(pdf::Size{595, 842}, Compressor(Mode::kBackground));
  writer.OpenPage(pdf::GraphicsState{});
  writer.SetFont(writer.Fonts().Standard("Courier", pdf::FontStyle::kBold), 10);
  writer.ShowText(10, 20, "first page");
  const std::string drawn = writer.PageContent(1);
  writer.OpenPage(pdf::GraphicsState{});
  EXPECT_EQ(writer.PageContent(1), drawn);
}

// A failed compression is the writer's first error even when a later error is met before the
// worker got to the page.
TEST(PageWriterCompressionTest, AFailedPageIsTheFirstError) {
  for (Mode mode : {Mode::kSynchronous, Mode::kBackground}) {
    pdf::PageWriter writer(pdf::Size{595, 842}, pdf::MakePageCompressor(mode, FailingFrom(1)));
    pdf::GraphicsState state;
    state.font = writer.Fonts().Standard("Helvetica", pdf::FontStyle::kRegular);
    writer.OpenPage(state);
    writer.ShowText(40, 40, "first");
    writer.OpenPage(state);
    writer.ShowText(40, 40, "second");
    writer.OpenPage(pdf::GraphicsState{});  // The second page fails to compress.
    writer.Fail("a later error");
    EXPECT_EQ(writer.Error().message(), "compressing a page failed");
    auto bytes = writer.Serialize(pdf::OutputOptions{});
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.status().message(), "compressing a page failed");
  }
}

// Pages showing glyph codes are worth the slower level; object streams, though full of "<<", are
// not, and compress as plain pages do.
TEST(FlatePages, TheLevelFollowsWhatTheTextIs) {
  const std::string glyph_page = "BT 10 20 Td <00410042> Tj ET\n";
  const std::string object_stream = "12 0 13 31\n<</S/TD/P 11 0 R/Pg 6 0 R/K 0>>\n";
  auto compressed = [](std::string_view text, int level) {
    pdf::FlateCompressor flate(level);
    std::string_view out;
    EXPECT_TRUE(flate.Compress(text, out));
    return std::string(out);
  };
  const PageCompressor::PieceFunction flate = pdf::FlatePages();
  std::string out;
  ASSERT_TRUE(flate(glyph_page, Kind::kPageContent, out));
  EXPECT_EQ(out, compressed(glyph_page, pdf::kGlyphCodePageLevel));
  ASSERT_TRUE(flate(object_stream, Kind::kObjectStream, out));
  EXPECT_EQ(out, compressed(object_stream, pdf::kPageLevel));
}

}  // namespace
