// Objects made in bulk, one after another, by a part of the document that makes very many small
// ones (the structure tree of a long tagged report), held until the file is written. Where the file
// may use object streams (PDF 1.5 on) they are packed into them, a batch at a time, and each full
// batch is handed over to be compressed: a million small objects then take a few megabytes, not a
// hundred.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pdf {

// Contract: objects are made one at a time, Begin() to End(); the numbers they are begun with, and
// the stream numbers taken at End() and Seal(), are the maker's to give out. Plain objects are
// whole "n 0 obj ... endobj" texts; packed ones are placed by the object stream and index Packed()
// reports.
class ObjectStreamPacker {
 public:
  // Objects per object stream: small enough that a stream waits for compression only briefly and
  // its header's offsets stay short, large enough that the stream objects themselves are few.
  static constexpr int kObjectsPerStream = 2000;

  // `packed`: objects go into object streams; else they are plain objects.
  explicit ObjectStreamPacker(bool packed) : packed_(packed) {}
  // Keeps every object plain from now on (for files that may not have object streams, before the
  // first object is begun).
  void KeepObjectsPlain() { packed_ = false; }

  // Begins object `number`: its text is appended to what this returns, until End().
  std::string& Begin(int number);
  // Ends the object begun last. A stream it fills is sealed: it takes the number `next_free` holds,
  // which moves on.
  void End(int& next_free);
  // Seals the stream being filled, however full, as End() does; nothing when it holds no object.
  void Seal(int& next_free);

  // The plain objects, one after another, and where each begins in that text.
  const std::string& PlainObjects() const { return objects_; }
  const std::vector<std::pair<int, size_t>>& PlainObjectOffsets() const { return offsets_; }

  // An object stream: `count` objects, whose header (number and offset pairs) takes the first
  // `first` bytes of `text`. `text` is given to a compression job once the stream is sealed, and
  // the job puts its zlib stream into `compressed`.
  struct ObjectStream {
    int number = 0;
    int count = 0;
    size_t first = 0;
    std::string text;
    std::string compressed;
  };
  // A packed object: it is object `index` of stream `stream`.
  struct PackedObject {
    int number = 0;
    int stream = 0;
    int index = 0;
  };
  // Compresses `text`, which it is given, into `*out`; `*out` stays where it is until the job is
  // done.
  using CompressJob = std::function<void(std::string text, std::string* out)>;
  // Hands each stream sealed since the last call, and its text, to `compress`.
  void HandOverSealedStreams(const CompressJob& compress);
  const std::deque<ObjectStream>& Streams() const { return streams_; }
  // The packed objects, in the order they were packed (stream 0 while their stream is filled).
  size_t PackedCount() const { return packed_numbers_.size(); }
  PackedObject Packed(size_t position) const;

 private:
  bool packed_;
  std::string objects_;
  std::vector<std::pair<int, size_t>> offsets_;
  std::deque<ObjectStream> streams_;
  size_t handed_over_ = 0;     // Streams given to a compression job so far.
  std::string stream_header_;  // Of the stream being filled.
  std::string stream_body_;
  int stream_count_ = 0;
  // The number of each packed object: a stream holds exactly kObjectsPerStream of them (the last
  // stream fewer), so its position tells its stream and index. A deque, so that a log's millions
  // are never copied to grow.
  std::deque<int> packed_numbers_;
};

}  // namespace pdf
