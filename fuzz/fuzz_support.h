// Helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Writes `bytes` to this process's scratch file (with `suffix`, e.g. ".png") and returns its path.
// The file lives in the system's temporary folder and is replaced on every call.
std::string WriteScratchFile(std::string_view bytes, std::string_view suffix = ".txt");

// Aborts unless `pdf` is a structurally sound PDF: header, every cross-reference entry pointing at
// its object, trailer, startxref pointing at the table, and the end-of-file marker.
void CheckPdfStructure(const std::string& pdf);

}  // namespace fuzz
