// Reads PDFs back with real readers (poppler's pdftotext and pdffonts, qpdf, Ghostscript, MuPDF),
// for tests that check what a viewer shows rather than what the writer meant.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Whether `program` can be run (tests skip when a reader is not installed).
bool HaveProgram(const std::string& program);

// What `command` prints on standard output and standard error, and its exit status.
struct ToolOutput {
  int status = -1;
  std::string text;
};
ToolOutput RunTool(const std::string& command);

// The text of the PDF at `path` as pdftotext extracts it (UTF-8, reading order).
std::string ExtractText(const std::string& path);
// ExtractText without the page feed and line ends pdftotext adds at the end, and without the
// embedding marks (U+202B, U+202C) it puts around right-to-left text: the text as a reader copies it.
std::string CopiedText(const std::string& path);

// One word as pdftotext -bbox places it, in points from the top-left corner.
struct WordBox {
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};
// The words of page `page` (1-based).
std::vector<WordBox> ExtractWords(const std::string& path, int page = 1);

// The font lines of pdffonts (header removed).
std::vector<std::string> ListFonts(const std::string& path);

// Problems that qpdf --check, Ghostscript and MuPDF report on the file; empty when all are silent.
std::string ReaderComplaints(const std::string& path);

}  // namespace testing_support
