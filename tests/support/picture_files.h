// Pictures read from disk for tests that place them, as run control reads the logo.
#pragma once

#include <string>

#include "base/file_io.h"
#include "pdfwriter/types.h"

namespace testing_support {

inline pdf::PictureReader ReadPicturesFromDisk() {
  return [](const std::string& path) { return base::ReadRegularFile(path, 64ull << 20); };
}

}  // namespace testing_support
