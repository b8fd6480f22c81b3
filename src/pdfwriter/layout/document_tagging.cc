// Tagged output: the elements and artifacts that the layout cursor's content is drawn into.
#include <new>

#include "pdfwriter/layout/document_impl.h"
#include "pdfwriter/tagging/text_language.h"

namespace pdf {

// Keeps a stack of targets, elements and artifacts, that drawn content belongs to, and hands the
// innermost to the page writer after each push or pop. A new element's parent is the innermost
// element on the stack; artifacts are passed over, so with element 5 below an artifact it is 5.
// Begin and end calls must nest, since an end call does nothing when the top is of the other kind.
tagging::ElementId Document::Impl::CurrentElement() const {
  for (auto it = marking.rbegin(); it != marking.rend(); ++it) {
    if (it->element != 0) return it->element;
  }
  return 0;
}

void Document::Impl::ApplyMarking() {
  writer.SetMarkTarget(marking.empty() ? tagging::Target{} : marking.back());
}

bool Document::Tagged() const { return impl_->writer.Tagged(); }

std::string_view Document::LanguageOfReportWords() const {
  if (!Tagged()) return {};
  return tagging::LanguageOfReportWords(impl_->language);
}

std::string Document::LanguageOfValue(std::string_view text) const {
  if (!Tagged()) return {};
  return tagging::LanguageOfValue(text, impl_->language);
}

tagging::ElementId Document::AddElement(std::string_view type, tagging::ElementInfo info) {
  Impl& d = *impl_;
  tagging::StructureTree* tree = d.writer.Tags();
  if (tree == nullptr) return 0;
  return tree->Open(d.CurrentElement(), type, std::move(info));
}

// In an untagged document AddElement gives 0, which EnterElement ignores, so nothing is pushed.
tagging::ElementId Document::BeginElement(std::string_view type, tagging::ElementInfo info) {
  const tagging::ElementId element = AddElement(type, std::move(info));
  EnterElement(element);
  return element;
}

// Also enters an element made earlier by AddElement; its parent stays the one chosen then.
void Document::EnterElement(tagging::ElementId element) {
  Impl& d = *impl_;
  if (element == 0 || !d.writer.Tagged()) return;
  d.marking.push_back(tagging::Target{element});
  d.ApplyMarking();
}

void Document::EndElement() noexcept {
  Impl& d = *impl_;
  if (!d.writer.Tagged() || d.marking.empty() || d.marking.back().element == 0) return;
  const tagging::ElementId element = d.marking.back().element;
  d.marking.pop_back();
  d.ApplyMarking();
  if (d.Failed()) return;  // The document will not be written: its elements need not be.
  // An exception leaving this noexcept function would end the program, so running out of memory
  // becomes the writer's error, which Complete() returns.
  try {
    d.writer.Tags()->Close(element);
  } catch (const std::bad_alloc&) {
    d.writer.Fail(base::Status::OutOfMemory());
  }
}

void Document::BeginArtifact(tagging::ArtifactKind kind) {
  Impl& d = *impl_;
  if (!d.writer.Tagged()) return;
  // Element 0 marks the target as an artifact, which EndArtifact checks before it pops.
  d.marking.push_back(tagging::Target{0, kind});
  d.ApplyMarking();
}

void Document::EndArtifact() noexcept {
  Impl& d = *impl_;
  if (!d.writer.Tagged() || d.marking.empty() || d.marking.back().element != 0) return;
  d.marking.pop_back();
  d.ApplyMarking();
}

}  // namespace pdf
