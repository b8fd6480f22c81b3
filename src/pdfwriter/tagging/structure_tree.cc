#include "pdfwriter/tagging/structure_tree.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "pdfwriter/output/document_metadata.h"

namespace pdf::tagging {
namespace {

void AppendInt(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Formats an object's text into a buffer on the stack, so that a structure element, of which a long
// log has a million, reaches its object stream in one append rather than a dozen. A text that does
// not fit is marked as such, never written past the buffer.
class ShortText {
 public:
  // A literal: copied with its length known to the compiler, without a call.
  template <size_t N>
  ShortText& Put(const char (&literal)[N]) {
    return Put(std::string_view(literal, N - 1));
  }
  ShortText& Put(std::string_view piece) {
    if (piece.size() > static_cast<size_t>(end() - at_)) {
      overflowed_ = true;
    } else {
      std::memcpy(at_, piece.data(), piece.size());
      at_ += piece.size();
    }
    return *this;
  }
  ShortText& Put(int number) {
    const std::to_chars_result result = std::to_chars(at_, end(), number);
    if (result.ec != std::errc()) {
      overflowed_ = true;
    } else {
      at_ = result.ptr;
    }
    return *this;
  }
  ShortText& PutRef(int number) { return Put(number).Put(" 0 R"); }
  // Whether something did not fit (and was left out).
  bool Overflowed() const { return overflowed_; }
  std::string_view View() const { return std::string_view(text_, static_cast<size_t>(at_ - text_)); }

 private:
  char* end() { return text_ + sizeof text_; }

  char text_[512];
  char* at_ = text_;
  bool overflowed_ = false;
};

// The same interface over a string that grows: for the objects ShortText has no room for.
class GrowingText {
 public:
  explicit GrowingText(std::string& out) : out_(out) {}
  GrowingText& Put(std::string_view piece) {
    out_.append(piece);
    return *this;
  }
  GrowingText& Put(int number) {
    AppendInt(out_, number);
    return *this;
  }
  GrowingText& PutRef(int number) { return Put(number).Put(" 0 R"); }
  bool Overflowed() const { return false; }

 private:
  std::string& out_;
};

const char* ScopeName(Scope scope) {
  return scope == Scope::kColumn ? "/Column" : "/Row";
}

}  // namespace

void AppendRef(std::string& out, int number) {
  AppendInt(out, number);
  out.append(" 0 R");
}

StructureTree::StructureTree(int first_number, bool packed)
    : root_(first_number), next_free_(first_number + 1), objects_(packed) {}

// --- Pages -----------------------------------------------------------------------------------

void StructureTree::OpenPage() {
  ClosePage();
  PageEntry& page = pages_.emplace_back();
  page.object = next_free_;
  next_free_ += 2;
}

void StructureTree::ClosePage() {
  if (pages_.empty() || pages_.back().closed) return;
  PageEntry& page = pages_.back();
  page.parent_array = next_free_++;
  std::string& out = BeginObject(page.parent_array);
  out.push_back('[');
  for (size_t i = 0; i < page.elements_by_mcid.size(); ++i) {
    if (i > 0) out.push_back(' ');
    AppendRef(out, page.elements_by_mcid[i]);
  }
  out.push_back(']');
  EndObject();
  page.elements_by_mcid = {};
  page.closed = true;
}

// --- Elements --------------------------------------------------------------------------------

StructureTree::OpenElement* StructureTree::Find(ElementId element) {
  for (size_t i = open_count_; i > 0; --i) {
    if (open_[i - 1].id == element) return &open_[i - 1];
  }
  return nullptr;
}

const StructureTree::OpenElement* StructureTree::Find(ElementId element) const {
  return const_cast<StructureTree*>(this)->Find(element);
}

ElementId StructureTree::Open(ElementId parent, std::string_view type, ElementInfo info) {
  const ElementId id = next_free_++;
  OpenElement* parent_element = parent != 0 ? Find(parent) : nullptr;
  if (parent_element != nullptr) {
    parent_element->kids.push_back(Kid{id, 0, 0});
  } else {
    root_kids_.push_back(id);
  }
  // A slot left by a closed element is taken again, with the room its kids had.
  if (open_count_ == open_.size()) open_.emplace_back();
  OpenElement& element = open_[open_count_++];
  element.id = id;
  element.parent = parent_element != nullptr ? parent : root_;
  element.type.assign(type);
  element.info = std::move(info);
  element.kids.clear();
  return id;
}

std::string_view StructureTree::TypeOf(ElementId element) const {
  const OpenElement* open = Find(element);
  return open != nullptr ? std::string_view(open->type) : std::string_view();
}

int StructureTree::AddContent(ElementId element) {
  OpenElement* open = Find(element);
  if (open == nullptr || pages_.empty() || pages_.back().closed) return -1;
  PageEntry& page = pages_.back();
  const int mcid = static_cast<int>(page.elements_by_mcid.size());
  page.elements_by_mcid.push_back(element);
  open->kids.push_back(Kid{0, static_cast<int>(pages_.size()) - 1, mcid});
  return mcid;
}

void StructureTree::Close(ElementId element) {
  OpenElement* open = Find(element);
  if (open == nullptr) return;
  Write(*open);
  // The slot moves behind the open elements (the last of them, almost always) to be taken again.
  const auto slot = open_.begin() + (open - open_.data());
  std::rotate(slot, slot + 1, open_.begin() + static_cast<std::ptrdiff_t>(open_count_));
  --open_count_;
}

StructureTree::OwnElement StructureTree::AddOwnElement() {
  OwnElement own{next_free_++, root_};
  if (open_count_ > 0 && open_[0].parent == root_) {
    open_[0].kids.push_back(Kid{own.number, 0, 0});
    own.parent = open_[0].id;
  } else {
    root_kids_.push_back(own.number);
  }
  return own;
}

void StructureTree::Finish() {
  ClosePage();
  // Children before their parents: the latest opened first.
  while (open_count_ > 0) {
    Write(open_[open_count_ - 1]);
    --open_count_;
  }
  objects_.Seal(next_free_);
}

std::string StructureTree::RootKids() const {
  std::string out;
  for (int kid : root_kids_) {
    if (!out.empty()) out.push_back(' ');
    AppendRef(out, kid);
  }
  return out;
}

// "<</S/TD/P 12 0 R/Pg 40 0 R/K 3>>": without the optional /Type and the optional blanks, as a long
// log has a million of them. Marked content on the element's page (the page of its first sequence)
// is named by its id alone, on any other page by a reference.
void StructureTree::Write(const OpenElement& element) {
  int page = -1;
  for (const Kid& kid : element.kids) {
    if (kid.element == 0) {
      page = kid.page;
      break;
    }
  }
  // Most elements (every cell and row of a table) fit the stack buffer and reach their object in
  // one append; the rest are written again straight into the object.
  ShortText text;
  PutElement(text, element, page);
  if (!text.Overflowed()) {
    BeginObject(element.id).append(text.View());
  } else {
    GrowingText whole(BeginObject(element.id));
    PutElement(whole, element, page);
  }
  EndObject();
}

template <typename Text>
void StructureTree::PutElement(Text& text, const OpenElement& element, int page) const {
  text.Put("<</S/").Put(element.type).Put("/P ").PutRef(element.parent);
  if (page >= 0) text.Put("/Pg ").PutRef(pages_[page].object);
  if (!element.kids.empty()) {
    text.Put(element.kids.size() > 1 ? "/K[" : "/K ");
    for (size_t i = 0; i < element.kids.size() && !text.Overflowed(); ++i) {
      const Kid& kid = element.kids[i];
      if (i > 0) text.Put(" ");
      if (kid.element != 0) {
        text.PutRef(kid.element);
      } else if (kid.page == page) {
        text.Put(kid.mcid);
      } else {
        text.Put("<</Type/MCR/Pg ").PutRef(pages_[kid.page].object).Put("/MCID ").Put(kid.mcid);
        text.Put(">>");
      }
    }
    if (element.kids.size() > 1) text.Put("]");
  }
  if (!element.info.alt.empty()) text.Put("/Alt").Put(PdfTextString(element.info.alt));
  if (!element.info.actual_text.empty()) {
    text.Put("/ActualText").Put(PdfTextString(element.info.actual_text));
  }
  if (element.info.scope != Scope::kNone) {
    text.Put("/A<</O/Table/Scope").Put(ScopeName(element.info.scope)).Put(">>");
  }
  if (!element.info.language.empty()) text.Put("/Lang(").Put(element.info.language).Put(")");
  text.Put(">>");
}

}  // namespace pdf::tagging
