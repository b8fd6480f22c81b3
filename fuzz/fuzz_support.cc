/*
 * Gives the fuzz targets a scratch file to write input to and a check of a finished PDF that
 * follows its cross-references from the end of the file: startxref leads to the table, and each
 * in-use entry to its object. A broken link prints its reason and aborts, which the fuzzer records
 * as a crash.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {
namespace {

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "broken PDF: %s\n", why);
  std::abort();
}

// Reads digits from `at` up to the first other character, so leading zeros are harmless:
// "0000000123 " gives 123. No digit at all, or `at` past the end, gives -1, which callers tell
// apart from a real 0.
long ReadNumber(const std::string& text, size_t at) {
  long value = 0;
  bool any = false;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
    any = true;
  }
  return any ? value : -1;
}

}  // namespace

std::string WriteScratchFile(std::string_view bytes, std::string_view suffix) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("gr-fuzz-" + std::to_string(::getpid()) + std::string(suffix)))
                         .string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  return path;
}

void CheckPdfStructure(const std::string& pdf) {
  if (pdf.compare(0, 5, "%PDF-") != 0) Fail("no header");
  if (pdf.size() < 6 || pdf.compare(pdf.size() - 6, 6, "%%EOF\n") != 0) Fail("no %%EOF");
  size_t startxref = pdf.rfind("startxref\n");
  if (startxref == std::string::npos) Fail("no startxref");
  long xref = ReadNumber(pdf, startxref + 10);
  if (xref < 0 || static_cast<size_t>(xref) >= pdf.size() || pdf.compare(xref, 4, "xref") != 0)
    Fail("startxref does not point at the table");
  size_t at = pdf.find('\n', xref) + 1;
  long first = ReadNumber(pdf, at);
  // Without a space, find returns npos and the + 1 wraps to 0; the '%' there reads as -1, so the
  // test below fails.
  long count = ReadNumber(pdf, pdf.find(' ', at) + 1);
  if (first != 0 || count <= 1) Fail("bad subsection header");
  at = pdf.find('\n', at) + 1;
  // An entry is 20 bytes: a ten-digit offset, a space, a five-digit generation, a space, the type
  // letter at index 17 and a two-byte line end.
  for (long object = 0; object < count; ++object, at += 20) {
    if (at + 20 > pdf.size()) Fail("table runs past the end");
    if (pdf[at + 17] != 'n') continue;
    long offset = ReadNumber(pdf, at);
    std::string expected = std::to_string(object) + " 0 obj";
    if (offset < 0 || pdf.compare(offset, expected.size(), expected) != 0)
      Fail("entry does not point at its object");
  }
  if (pdf.find("trailer", at) == std::string::npos) Fail("no trailer");
}

}  // namespace fuzz
