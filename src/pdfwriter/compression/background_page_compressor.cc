#include "pdfwriter/compression/background_page_compressor.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace pdf {
namespace {

// One worker thread, started with the first page (a one-page report never starts it), and a
// bounded queue of the pages waiting for it.
class BackgroundPageCompressor final : public PageCompressor {
 public:
  BackgroundPageCompressor(const PieceFunctions& make_compress, size_t queued_pages)
      : compress_(make_compress()),
        compress_here_(make_compress()),
        limit_(queued_pages > 0 ? queued_pages : 1) {}

  ~BackgroundPageCompressor() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_ready_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void Submit(std::string_view text, std::string* out, Kind kind) override {
    if (!CompressedHere(text, out, kind)) {
      // Copied in one go, outside the lock. The caller's buffer stays with the drawing thread:
      // drawing into memory the worker has just read stalls every write on the other core's copy.
      Queue(Job{std::string(text), kind, out});
    }
  }

  void SubmitOwned(std::string text, std::string* out, Kind kind) override {
    if (!CompressedHere(text, out, kind)) Queue(Job{std::move(text), kind, out});
  }

  bool Finish() override {
    if (started_) {
      std::unique_lock<std::mutex> lock(mutex_);
      progress_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    ThrowIfWorkerRanOutOfMemory();
    return !failed_.load();
  }

  bool Failed() const override {
    ThrowIfWorkerRanOutOfMemory();
    return failed_.load();
  }

 private:
  struct Job {
    std::string text;
    Kind kind;
    std::string* out;
  };

  // Compresses the text on this thread when there is no worker or it is behind (rather than
  // waiting for it); false when it is for the worker.
  bool CompressedHere(std::string_view text, std::string* out, Kind kind) {
    ThrowIfWorkerRanOutOfMemory();
    if (failed_.load()) return true;
    if (!started_ && !Start()) {
      Compress(compress_, text, kind, *out);
      return true;
    }
    if (!HasRoom()) {
      Compress(compress_here_, text, kind, *out);
      return true;
    }
    return false;
  }

  void Queue(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(job));  // Only this thread adds, so the room seen is still there.
    }
    work_ready_.notify_one();
  }

  bool HasRoom() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() < limit_;
  }

  // False when no thread can be had; the pages are then compressed on the caller's thread.
  bool Start() {
    try {
      worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
    started_ = true;
    return true;
  }

  void Compress(PieceFunction& compress, std::string_view text, Kind kind, std::string& out) {
    if (!compress(text, kind, out)) failed_.store(true);
  }

  // Memory running out is the one failure that arrives as an exception, and the process ends
  // (std::terminate) when one leaves a thread. The worker holds it as a failure instead, and the
  // drawing thread throws it on at its next call, where it ends the run as if the drawing thread's
  // own allocation had failed.
  void CompressOnWorker(std::string_view text, Kind kind, std::string& out) {
    try {
      Compress(compress_, text, kind, out);
    } catch (const std::bad_alloc&) {
      out_of_memory_.store(true);
      failed_.store(true);
    }
  }

  void ThrowIfWorkerRanOutOfMemory() const {
    if (out_of_memory_.load()) throw std::bad_alloc();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      Job job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      // After a failure the rest is dropped: the document is not written.
      if (!failed_.load()) CompressOnWorker(job.text, job.kind, *job.out);
      std::string().swap(job.text);  // The raw page goes before the next is taken.
      lock.lock();
      busy_ = false;
      progress_.notify_all();  // Finish() may be waiting for the last page.
    }
  }

  PieceFunction compress_;       // The worker's, or the caller's when no thread could be had.
  PieceFunction compress_here_;  // The caller's, while the worker is behind.
  const size_t limit_;
  bool started_ = false;  // Touched only by the submitting thread.
  std::atomic<bool> failed_{false};
  std::atomic<bool> out_of_memory_{false};  // Set by the worker; thrown on by the drawing thread.
  std::mutex mutex_;
  std::condition_variable work_ready_;  // The worker waits for a page or for the stop.
  std::condition_variable progress_;    // Finish() waits for every page to be done.
  std::deque<Job> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;  // Last: started after, and joined before, everything it uses goes.
};

}  // namespace

// A thread only pays when it gets a core of its own.
bool BackgroundCompressionPays() { return std::thread::hardware_concurrency() > 1; }

std::unique_ptr<PageCompressor> MakeBackgroundPageCompressor(
    PageCompressor::PieceFunctions make_compress, size_t queued_pages) {
  return std::make_unique<BackgroundPageCompressor>(make_compress, queued_pages);
}

}  // namespace pdf
