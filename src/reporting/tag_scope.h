// Scopes for the reports' tagging: what is drawn while one lives is a structure element's content
// or an artifact. In an untagged document they do nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "pdfwriter/layout/document.h"

namespace reporting {

// An element of structure type `type`, a child of the element around it, holding what is drawn
// while the scope lives. With `open` false it makes no element (e.g. for a text that is empty).
class ElementScope {
 public:
  ElementScope(pdf::Document& doc, std::string_view type, pdf::tagging::ElementInfo info = {},
               bool open = true)
      : doc_(doc), open_(open) {
    if (open_) doc_.BeginElement(type, std::move(info));
  }
  ~ElementScope() {
    if (open_) doc_.EndElement();
  }
  ElementScope(const ElementScope&) = delete;
  ElementScope& operator=(const ElementScope&) = delete;

 private:
  pdf::Document& doc_;
  bool open_;
};

// Page furniture: rules, frames, bars, page numbers and repeated headers, which a reader skips.
class ArtifactScope {
 public:
  explicit ArtifactScope(pdf::Document& doc,
                         pdf::tagging::ArtifactKind kind = pdf::tagging::ArtifactKind::kLayout)
      : doc_(doc) {
    doc_.BeginArtifact(kind);
  }
  ~ArtifactScope() { doc_.EndArtifact(); }
  ArtifactScope(const ArtifactScope&) = delete;
  ArtifactScope& operator=(const ArtifactScope&) = delete;

 private:
  pdf::Document& doc_;
};

// What an element says of `text` that its drawing cuts into lines: the whole text, for a reader.
inline pdf::tagging::ElementInfo WholeText(std::string_view text) {
  pdf::tagging::ElementInfo info;
  info.actual_text = std::string(text);
  return info;
}

// `info` for an element of the report's own words (a label, heading or fixed text): English,
// declared where the document's language is another.
inline pdf::tagging::ElementInfo ReportWords(const pdf::Document& doc,
                                             pdf::tagging::ElementInfo info = {}) {
  info.language = std::string(doc.LanguageOfReportWords());
  return info;
}

// `info` for an element of a value `text` from the data or the settings: in the document's
// language, or in the one its letters' script shows.
inline pdf::tagging::ElementInfo ValueText(const pdf::Document& doc, std::string_view text,
                                           pdf::tagging::ElementInfo info = {}) {
  info.language = doc.LanguageOfValue(text);
  return info;
}

}  // namespace reporting
