// Saving a document to a file in tests, as run control does through its System: atomically, here
// without waiting for the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "pdfwriter/layout/document.h"

namespace testing_support {

inline base::Status SaveToFile(pdf::Document& doc, const std::string& path) {
  return doc.Save([&](const std::vector<std::string_view>& pieces) {
    return base::WriteFileAtomically(path, pieces, base::Durability::kWithSystem);
  });
}

}  // namespace testing_support
