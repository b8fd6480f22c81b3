#include "pdfwriter/tagging/structure_tree.h"

#include <algorithm>
#include <charconv>

#include "pdfwriter/output/document_metadata.h"

namespace pdf::tagging {
namespace {

void AppendInt(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Objects per object stream: small enough that a stream waits for compression only briefly and
// its header's offsets stay short, large enough that the stream objects themselves are few.
constexpr int kObjectsPerStream = 2000;

const char* ScopeName(Scope scope) {
  return scope == Scope::kColumn ? "/Column" : "/Row";
}

}  // namespace

void AppendRef(std::string& out, int number) {
  AppendInt(out, number);
  out.append(" 0 R");
}

StructureTree::StructureTree(int first_number, bool packed)
    : root_(first_number), next_free_(first_number + 1), packed_(packed) {}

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
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    if (it->id == element) return &*it;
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
  open_.push_back(OpenElement{id, parent_element != nullptr ? parent : root_, std::string(type),
                              std::move(info), {}});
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
  open_.erase(open_.begin() + (open - open_.data()));
}

void StructureTree::Finish() {
  ClosePage();
  // Children before their parents: the latest opened first.
  while (!open_.empty()) {
    Write(open_.back());
    open_.pop_back();
  }
  SealStream();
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
  std::string& out = BeginObject(element.id);
  out.append("<</S/").append(element.type).append("/P ");
  AppendRef(out, element.parent);
  if (page >= 0) {
    out.append("/Pg ");
    AppendRef(out, pages_[page].object);
  }
  if (!element.kids.empty()) {
    out.append(element.kids.size() > 1 ? "/K[" : "/K ");
    for (size_t i = 0; i < element.kids.size(); ++i) {
      const Kid& kid = element.kids[i];
      if (i > 0) out.push_back(' ');
      if (kid.element != 0) {
        AppendRef(out, kid.element);
      } else if (kid.page == page) {
        AppendInt(out, kid.mcid);
      } else {
        out.append("<</Type/MCR/Pg ");
        AppendRef(out, pages_[kid.page].object);
        out.append("/MCID ");
        AppendInt(out, kid.mcid);
        out.append(">>");
      }
    }
    if (element.kids.size() > 1) out.push_back(']');
  }
  if (!element.info.alt.empty()) out.append("/Alt").append(PdfTextString(element.info.alt));
  if (!element.info.actual_text.empty()) {
    out.append("/ActualText").append(PdfTextString(element.info.actual_text));
  }
  if (element.info.scope != Scope::kNone) {
    out.append("/A<</O/Table/Scope").append(ScopeName(element.info.scope)).append(">>");
  }
  out.append(">>");
  EndObject();
}

std::string& StructureTree::BeginObject(int number) {
  if (packed_) {
    if (!stream_header_.empty()) stream_header_.push_back(' ');
    AppendInt(stream_header_, number);
    stream_header_.push_back(' ');
    AppendInt(stream_header_, static_cast<long long>(stream_body_.size()));
    // The stream's number is given out when it is sealed; its objects learn it then.
    packed_objects_.push_back(PackedObject{number, 0, stream_count_});
    return stream_body_;
  }
  offsets_.emplace_back(number, objects_.size());
  AppendInt(objects_, number);
  objects_.append(" 0 obj\n");
  return objects_;
}

void StructureTree::EndObject() {
  if (!packed_) {
    objects_.append("\nendobj\n");
    return;
  }
  stream_body_.push_back('\n');
  if (++stream_count_ == kObjectsPerStream) SealStream();
}

void StructureTree::SealStream() {
  if (stream_count_ == 0) return;
  ObjectStream& stream = streams_.emplace_back();
  stream.number = next_free_++;
  stream.count = stream_count_;
  stream.first = stream_header_.size() + 1;
  stream.text.reserve(stream.first + stream_body_.size());
  stream.text.append(stream_header_).append("\n").append(stream_body_);
  for (size_t i = packed_objects_.size() - static_cast<size_t>(stream_count_);
       i < packed_objects_.size(); ++i) {
    packed_objects_[i].stream = stream.number;
  }
  stream_header_.clear();
  stream_body_.clear();
  stream_count_ = 0;
}

void StructureTree::HandOverFullStreams(const CompressJob& compress) {
  for (; handed_over_ < streams_.size(); ++handed_over_) {
    ObjectStream& stream = streams_[handed_over_];
    compress(stream.text, &stream.compressed);
    // Swapped out: assigning an empty string would keep the buffer.
    std::string().swap(stream.text);
  }
}

}  // namespace pdf::tagging
