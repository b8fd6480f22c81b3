// Times the writer on a long fit test log: 100,000 rows of 9 short cells on landscape pages, each
// page with the "Page n/{nb}" footer, drawn the way the list reports draw (move to, then write).
//
// Usage: pdfwriter_bench [rows] [output.pdf]
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/file_io.h"
#include "pdfwriter/layout/document.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void InstallFooter(pdf::Document& doc) {
  doc.SetFooterHook([](pdf::Document& d) {
    d.SetY(-20);
    d.SetFont("Arial", pdf::FontStyle::kItalic, 8);
    char text[32];
    std::snprintf(text, sizeof text, "Page %d/{nb}", d.PageNumber());
    d.Cell(0, 10, text, pdf::Align::kCenter);
  });
  doc.AliasPageCount("{nb}");
}

// Field `column` of data row `row`: short texts like those of a real log. Made cheaply, so that
// the time measured is the writer's.
std::string_view Field(int row, int column, char* buffer, size_t size) {
  static const char* const kFixed[] = {"", "2024-06-18", "John Smith", "3M 6000 Series",
                                       "Half mask", "Quantitative", "", "Operator One", "PASS"};
  switch (column) {
    case 0: return std::string_view(buffer, std::to_chars(buffer, buffer + size, row).ptr);
    case 6:
      return std::string_view(buffer, std::to_chars(buffer, buffer + size, 100 + row % 9000).ptr);
    default: return kFixed[column];
  }
}

void DrawTable(pdf::Document& doc, int rows) {
  static const double kColumns[9] = {40, 100, 160, 260, 360, 460, 500, 560, 720};
  static const char* const kHeader[9] = {"Test", "Date", "Subject", "Mask", "Style",
                                         "Method", "FF", "Operator", "Result"};
  const double usable = doc.PageSize().height - 80;
  const double font_height = doc.FontSize();
  double top = 119.3;
  bool paged = true;
  char buffer[32];
  for (int row = 1; row <= rows; ++row) {
    if (paged) {
      for (int c = 0; c < 9; ++c) {
        doc.MoveTo(kColumns[c], top);
        doc.Write(font_height, kHeader[c]);
      }
      top += 20;
    }
    for (int c = 0; c < 9; ++c) {
      doc.MoveTo(kColumns[c], top);
      doc.Write(font_height, Field(row, c, buffer, sizeof buffer));
    }
    top += 15;
    paged = top > usable;
    if (paged) {
      doc.AddPage();
      top = 40;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string output = argc > 2 ? argv[2] : "/tmp/pdfwriter_bench.pdf";

  const Clock::time_point start = Clock::now();
  pdf::Document doc(pdf::Orientation::kLandscape);
  doc.SetMargins(40, 40, 40);
  InstallFooter(doc);
  doc.AddPage();
  doc.SetFont("Times", pdf::FontStyle::kRegular, 11);
  DrawTable(doc, rows);
  const Clock::time_point drawn = Clock::now();
  // Save is Finish and an atomic write; timed apart to tell serialising from the disk.
  base::Result<std::string> bytes = doc.Finish();
  const Clock::time_point finished = Clock::now();
  base::Status saved =
      bytes.ok() ? base::WriteFileAtomically(output, bytes.value()) : bytes.status();
  const Clock::time_point end = Clock::now();
  if (!saved.ok()) {
    std::fprintf(stderr, "save failed: %s\n", saved.message().c_str());
    return 1;
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("rows %d, pages %d, %zu bytes\n", rows, doc.PageCount(), bytes.value().size());
  std::printf("draw %.3f s, finish %.3f s, write %.3f s, total %.3f s\n", Seconds(start, drawn),
              Seconds(drawn, finished), Seconds(finished, end), Seconds(start, end));
  std::printf("peak RSS %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
