// Tagged output on the page: every painting operator of a tagged document inside a marked-content
// sequence, tagged content of a structure element or an artifact.
#pragma once

#include <string>

#include "pdfwriter/tagging/structure_tree.h"

namespace pdf::tagging {

// What the content drawn now belongs to.
struct Target {
  ElementId element = 0;  // 0: an artifact of `artifact`'s kind.
  ArtifactKind artifact = ArtifactKind::kLayout;
  bool operator==(const Target&) const = default;
};

// Contract: BeforePaint goes right before the bytes of each painting operator (after the state
// operators it needs), on the same line, so that a sequence never begins on a line before the text
// it marks; End goes where a sequence must not run on: before "q" and "Q" of a clip, and before a
// page closes. A new target, or the same one set again, starts a new sequence at the next paint.
class MarkedContent {
 public:
  void SetTarget(const Target& target) {
    target_ = target;
    restart_ = true;
  }
  const Target& CurrentTarget() const { return target_; }

  // Opens the sequence of the current target on `content` unless it is open already.
  void BeforePaint(std::string& content, StructureTree& tree) {
    if (open_ && !restart_) return;
    Open(content, tree);
  }
  // Ends the open sequence, if any.
  void End(std::string& content) {
    if (!open_) return;
    content.append("EMC\n");
    open_ = false;
  }
  // A new page: nothing is open on it.
  void NewPage() { open_ = false; }

 private:
  void Open(std::string& content, StructureTree& tree);

  Target target_;
  bool open_ = false;
  bool restart_ = false;
};

}  // namespace pdf::tagging
