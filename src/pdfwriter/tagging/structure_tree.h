// Tagged output: the structure tree of a tagged PDF and its parent tree, written out as PDF objects
// element by element as each element closes and page by page as each page closes, so that a long
// report never holds its elements to the end. The objects go to an ObjectStreamPacker, which packs
// them into object streams where the file may have them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdfwriter/output/object_stream_packer.h"
#include "pdfwriter/types.h"

namespace pdf::tagging {

// Contract: object numbers from `first_number` on are this tree's to give out, to pages (two each:
// the page and its content stream), to elements and to the pages' parent tree arrays; NextFree()
// is the first number it has not given out. Every element is closed at the latest by Finish().
class StructureTree {
 public:
  // The tree's root takes `first_number`; further numbers follow it. `packed`: objects go into
  // object streams (see Objects).
  StructureTree(int first_number, bool packed);
  // Writes every object as a plain object from now on (for files that may not have object
  // streams, called before the first object is written).
  void KeepObjectsPlain() { objects_.KeepObjectsPlain(); }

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
  // The tree's objects: plain, or packed into object streams.
  ObjectStreamPacker& Objects() { return objects_; }
  const ObjectStreamPacker& Objects() const { return objects_; }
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
  std::string& BeginObject(int number) { return objects_.Begin(number); }
  void EndObject() { objects_.End(next_free_); }

  int root_;
  int next_free_;
  // The first `open_count_` are open, few at a time (the document, a table, a row, a cell); the
  // rest are slots kept for the next elements.
  std::vector<OpenElement> open_;
  size_t open_count_ = 0;
  std::vector<int> root_kids_;
  std::vector<PageEntry> pages_;
  ObjectStreamPacker objects_;
};

// "n 0 R": a reference to object `number`, appended.
void AppendRef(std::string& out, int number);

}  // namespace pdf::tagging
