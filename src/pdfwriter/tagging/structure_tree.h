// Tagged output: the structure tree of a tagged PDF and its parent tree, written out as PDF objects
// element by element as each element closes and page by page as each page closes, so that a long
// report never holds its elements to the end. Where the file may use object streams (PDF 1.5 on),
// the objects are packed into them, a batch at a time, and each full batch is handed over to be
// compressed: a log of a million cells then holds a few megabytes of structure, not a hundred.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdfwriter/types.h"

namespace pdf::tagging {

// Contract: object numbers from `first_number` on are this tree's to give out, to pages (two each:
// the page and its content stream), to elements and to the pages' parent tree arrays; NextFree()
// is the first number it has not given out. Every element is closed at the latest by Finish().
class StructureTree {
 public:
  // The tree's root takes `first_number`; further numbers follow it. `packed`: objects go into
  // object streams (see PackedStreams).
  StructureTree(int first_number, bool packed);
  // Writes every object as a plain object from now on (for files that may not have object
  // streams, called before the first object is written).
  void KeepObjectsPlain() { packed_ = false; }

  int RootNumber() const { return root_; }
  int NextFree() const { return next_free_; }

  // --- Pages ---------------------------------------------------------------------------------
  // A page has opened: it takes the next two numbers (page object, content stream). Closes the
  // page before it (see ClosePage).
  void OpenPage();
  // Writes the parent tree array of the open page: for each marked-content id, its element.
  void ClosePage();
  size_t PageCount() const { return pages_.size(); }
  int PageObject(size_t index) const { return pages_[index].object; }
  // The parent tree array object of each closed page, in page order.
  int ParentArray(size_t index) const { return pages_[index].parent_array; }

  // --- Elements ------------------------------------------------------------------------------
  // A new element of structure type `type` (e.g. "P", "TD") as the last child of `parent`, or of
  // the root when `parent` is 0. It stays open until closed.
  ElementId Open(ElementId parent, std::string_view type, ElementInfo info);
  // Writes the element out; later content cannot join it. Closing it twice does nothing.
  void Close(ElementId element);
  // The type of an open element ("" when it is not open).
  std::string_view TypeOf(ElementId element) const;
  // A marked-content sequence of the open page joins `element`: returns its marked-content id.
  int AddContent(ElementId element);

  // An element that the tree's owner writes itself, as it names no marked content (a form field's
  // Form element, which names its annotation): it takes the next number and is listed last among
  // the kids of the document element (the outermost open element, a child of the root) while that
  // is open, else among the root's. Before Finish().
  struct OwnElement {
    int number = 0;
    int parent = 0;  // The object number of the element it belongs to (or of the root).
  };
  OwnElement AddOwnElement();

  // Closes the open page and every element still open.
  void Finish();

  // --- Output --------------------------------------------------------------------------------
  // The plain objects written so far, one after another, and where each begins in that text.
  const std::string& Objects() const { return objects_; }
  const std::vector<std::pair<int, size_t>>& ObjectOffsets() const { return offsets_; }

  // An object stream: `count` objects, whose header (number and offset pairs) takes the first
  // `first` bytes of `text`. `text` is given to a compression job once the stream is full, and the
  // job puts its zlib stream into `compressed`.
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
  // Hands each stream filled since the last call, and its text, to `compress`. After Finish(), that
  // includes the last stream, however full.
  void HandOverFullStreams(const CompressJob& compress);
  const std::deque<ObjectStream>& PackedStreams() const { return streams_; }
  // The packed objects, in the order they were packed (stream 0 while their stream is filled).
  size_t PackedCount() const { return packed_numbers_.size(); }
  PackedObject Packed(size_t position) const;
  // The root's direct children (the document element), as references "n 0 R ...".
  std::string RootKids() const;

 private:
  // A child of an element: another element, or a marked-content sequence on a page.
  struct Kid {
    int element = 0;  // 0: a marked-content sequence.
    int page = 0;     // Index of its page.
    int mcid = 0;
  };
  struct OpenElement {
    ElementId id = 0;
    int parent = 0;  // Object number (the root's for top-level elements).
    std::string type;
    ElementInfo info;
    std::vector<Kid> kids;
  };
  struct PageEntry {
    int object = 0;
    int parent_array = 0;
    std::vector<int> elements_by_mcid;  // Until the page closes.
    bool closed = false;
  };

  OpenElement* Find(ElementId element);
  const OpenElement* Find(ElementId element) const;
  void Write(const OpenElement& element);
  // The element's dictionary, put into `text` (a buffer on the stack, or the object itself): its
  // marked content on `page` (-1: none) is named by its id alone.
  template <typename Text>
  void PutElement(Text& text, const OpenElement& element, int page) const;
  std::string& BeginObject(int number);
  void EndObject();
  // Ends the stream being filled: it is full, or the tree is finished.
  void SealStream();

  int root_;
  int next_free_;
  // The first `open_count_` are open, few at a time (the document, a table, a row, a cell); the
  // rest are slots kept for the next elements.
  std::vector<OpenElement> open_;
  size_t open_count_ = 0;
  std::vector<int> root_kids_;
  std::vector<PageEntry> pages_;
  std::string objects_;
  std::vector<std::pair<int, size_t>> offsets_;

  bool packed_;
  std::deque<ObjectStream> streams_;
  size_t handed_over_ = 0;          // Streams given to a compression job so far.
  std::string stream_header_;       // Of the stream being filled.
  std::string stream_body_;
  int stream_count_ = 0;
  // The number of each packed object: a stream holds exactly kObjectsPerStream of them (the last
  // stream fewer), so its position tells its stream and index. A deque, so that a log's millions
  // are never copied to grow.
  std::deque<int> packed_numbers_;
};

// "n 0 R": a reference to object `number`, appended.
void AppendRef(std::string& out, int number);

}  // namespace pdf::tagging
