// Numbered PDF objects appended to the file being written, and the cross-reference table that
// lists where each one starts. The serializer numbers the document's fixed objects; a resource that
// needs more objects than the one it was given takes fresh numbers with Allocate().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdfwriter/output/signature_placeholder.h"

namespace pdf {

// A PDF as written: the text the writer made, and the stream data it refers to where that is kept
// instead of copying it into the text (a closed page's compressed content). Each of `held` goes
// before the byte `at` of `text`, in order.
struct PdfFile {
  struct Held {
    size_t at = 0;
    std::string_view bytes;
  };
  std::string text;
  std::vector<Held> held;
  SignaturePlaceholder signature;  // In `text`; its room is 0 in an unsigned file.

  // The file's bytes as pieces in order: views of `text` and of the held bytes.
  std::vector<std::string_view> Pieces() const;
  // The file's bytes in one string.
  std::string Join() const;
};

// Contract: every number in use (given out by the serializer or by Allocate) is written exactly
// once, as Begin ... End or as one Stream or HeldStream, before Finish; objects may be written in
// any order. Held data must stay as it is until the file has been written out.
class ObjectWriter {
 public:
  // Writes the file header (PDF `version`) into `out`. Numbers below `first_free` are the caller's
  // to give out.
  ObjectWriter(PdfFile& out, int first_free, std::string_view version = "1.4");

  // A number not yet used by any object.
  int Allocate() { return next_free_++; }
  // Opens object `number` and returns the file to append its body to; End() closes it.
  std::string& Begin(int number);
  void End();
  // A complete stream object. `flate` marks `data` as already Flate-compressed; `extra` holds
  // further dictionary entries, each with a leading space.
  void Stream(int number, std::string_view data, bool flate, std::string_view extra);
  // The same with `data` held, not copied: it must stay as it is while the file is used.
  void HeldStream(int number, std::string_view data, bool flate, std::string_view extra);
  // Complete objects written elsewhere, one after another in `objects`, held, not copied: each of
  // `offsets` is an object's number and where it begins in `objects`.
  void HeldObjects(std::string_view objects, const std::vector<std::pair<int, size_t>>& offsets);
  // Object `number` is object `index` (below 65536) of the object stream `stream`, which is
  // written as a stream of its own. Only in files of PDF 1.5 and later.
  void Packed(int number, int stream, int index);
  // Room for the numbers below `count`, made at once: a tagged log has millions, and growing the
  // table step by step would hold it twice while it moves.
  void ReserveNumbers(size_t count) { offsets_.reserve(count + 1); }
  // The cross-reference table and trailer naming `root` as catalogue and `info` as information;
  // a cross-reference stream instead when objects were packed into object streams.
  // `identify`: the trailer gets a file identifier, the MD5 digest of everything written before
  // it, so that the same document always gets the same identifier.
  void Finish(int root, int info, bool identify = false);

 private:
  // Where the next byte goes in the file: the text so far and the bytes held before its end.
  size_t Offset() const { return out_.size() + held_size_; }
  // "<< /Length n /Filter ... >>\nstream\n": the head of a stream object.
  void BeginStream(int number, size_t length, bool flate, std::string_view extra);
  // The trailer's entries: size, catalogue, information and identifier.
  std::string TrailerEntries(size_t count, int root, int info, const std::string& id) const;
  void FinishWithTable(size_t count, const std::string& trailer);
  // `number`: the cross-reference stream's own object.
  void FinishWithStream(size_t count, const std::string& trailer, int number);

  PdfFile& file_;
  std::string& out_;  // file_.text
  size_t held_size_ = 0;
  // Per object number: its offset in the file, or for a packed object kPacked with its stream's
  // number in bits 16 to 47 and its index in the low 16 bits (a million of them in a long
  // tagged log, so one word each).
  std::vector<uint64_t> offsets_;
  bool any_packed_ = false;
  int next_free_;
};

// The dictionary entry a Flate-compressed stream carries.
inline constexpr std::string_view kFlateFilterEntry = " /Filter /FlateDecode";

// "n 0 R": a reference to object `number`.
std::string Ref(int number);

}  // namespace pdf
