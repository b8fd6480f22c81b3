#include "pdfwriter/tagging/marked_content.h"

#include <charconv>

namespace pdf::tagging {

void MarkedContent::Open(std::string& content, StructureTree& tree) {
  End(content);
  restart_ = false;
  open_ = true;
  const int mcid = target_.element != 0 ? tree.AddContent(target_.element) : -1;
  if (mcid < 0) {
    // An element already closed cannot take content: what is drawn for it is kept out of the text.
    content.append(target_.artifact == ArtifactKind::kPagination
                       ? "/Artifact <</Type /Pagination>> BDC "
                       : "/Artifact BMC ");
    return;
  }
  char digits[16];
  char* digits_end = std::to_chars(digits, digits + sizeof digits, mcid).ptr;
  content.push_back('/');
  content.append(tree.TypeOf(target_.element));
  content.append(" <</MCID ").append(digits, digits_end).append(">> BDC ");
}

}  // namespace pdf::tagging
