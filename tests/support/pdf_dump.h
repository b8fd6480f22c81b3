// The readable text of a PDF this program wrote, for golden files a reviewer can diff: the objects
// as they stand in the file, each stream's content inflated and shown as text (or, for pictures,
// font programs, colour profiles and cross-reference streams, as its size and digest), and the
// cross-reference table (or the pointer to the cross-reference stream) as a check that every offset
// points at its object rather than as numbers that shift with every change.
// The dump opens with the digest of the whole file, so two files dump alike only when they are the
// same bytes.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace testing_support {

// The dump of `pdf`; an error when a stream's length or the file's end does not hold together.
base::Result<std::string> DumpPdf(std::string_view pdf);

// `pdf` with the fields that change from run to run blanked at their length (so that no offset
// moves): the dates (`D:YYYYMMDDhhmmssZ`, and XMP's `YYYY-MM-DDThh:mm:ssZ`) and the file identifier.
std::string BlankRunFields(std::string pdf);

}  // namespace testing_support
