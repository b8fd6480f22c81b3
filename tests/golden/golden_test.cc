// Golden output: a fixed set of runs whose PDFs and console text must stay byte for byte what they
// were when the files under expected/ were made. Any change that should not alter output proves it
// here; a change that alters output on purpose regenerates the files with
//   GR_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
// and the difference is reviewed like code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_system.h"
#include "cli/run.h"
#include "support/temp_dir.h"

namespace {

using cli_testing::FakeSystem;
using testing_support::TempDir;

const std::string kSource = GR_SOURCE_DIR;
const std::string kExamples = kSource + "/examples/";
const std::string kImages = kSource + "/tests/pdfwriter/fixtures/images/";
const std::string kExpected = kSource + "/tests/golden/expected/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The document information's dates follow the wall clock at save time; they are the one part of a
// PDF that may differ between two runs, so both sides are compared with them blanked (same length,
// so no offset moves).
std::string BlankDates(std::string pdf) {
  static const std::regex kDate(R"(D:\d{14}Z)");
  return std::regex_replace(pdf, kDate, "D:00000000000000Z");
}

std::string Lines(const std::string& path, int first, int last) {
  std::istringstream in(ReadFile(path));
  std::string line, out;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n >= first && (last < 0 || n <= last)) out += line + "\n";
  }
  return out;
}

std::string FitBlock(const std::string& data, const std::string& subject,
                     const std::string& op) {
  std::string first = data.substr(0, data.find('\n'));
  std::string rest = data.substr(data.find('\n') + 1);
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  return "fd:" + first + "\r\n" + rest + "\r\nsig:" + subject + "\r\nsig:" + op;
}

std::string ExampleFitBlock(const std::string& data) {
  return FitBlock(data, ReadFile(kExamples + "subject_signature.txt"),
                  ReadFile(kExamples + "operator_signature.txt"));
}

std::string Settings(const std::string& logo) {
  return "Line1=Northwind Chemical Co.\nLine2=Occupational Health & Safety Office\n"
         "Line3=1200 Harbor Road, Portland, OR 97201\nLogo=" + logo + "\n";
}

// A fit report with more steps than one page holds and texts that wrap.
std::string LongFitReport() {
  std::string data =
      "Doe,Jane,Senior Laboratory Technician,Northwind Chemical Company of the Pacific "
      "Northwest,PFT-20417,2024-01-15,2024-06-03,1717430400\n"
      "OSHA CNP,15.0 mmH2O,3M 7502 Half Facepiece,Medium,Elastomeric\n";
  for (int i = 1; i <= 40; ++i) {
    data += std::to_string(i) + ",Head Side to Side," + std::to_string(i % 7) + ".2" +
            std::to_string(i % 10) + "%," + std::to_string(100 + i * 11) + "\n";
  }
  data += "Whitaker,Sam,100,318,0.31%,Fail,Annual fit test; clean shaven; subject reports "
          "discomfort at the bridge of the nose after ten minutes of wear\n"
          "ppe:Safety Glasses,Ear Plugs,Hard Hat,Hearing Protection,Steel Toe Boots\n";
  return data;
}

std::string ManyRows(const std::string& header_file, int rows) {
  std::string header = Lines(header_file, 1, 1);
  std::string body = Lines(header_file, 2, -1);
  std::string data = header;
  std::istringstream in(body);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (int i = 0; i < rows; ++i) data += lines[i % lines.size()] + "\n";
  return data;
}

struct Case {
  std::string name;
  // Builds the argument list; files it needs are written under `dir`.
  std::vector<std::string> (*args)(const TempDir& dir);
};

std::vector<std::string> Pc(const std::string& data, const TempDir& dir, const std::string& out,
                            const std::string& sw, const std::string& settings) {
  return {"generate_report", data, dir.File(out), sw, "-pc", settings};
}

const Case kCases[] = {
    {"example_fit_report",
     [](const TempDir& d) {
       return Pc(ExampleFitBlock(ReadFile(kExamples + "fit_report.csv")), d, "out.pdf", "-ifr",
                 d.Write("report.cfg", Settings(kExamples + "logo.png")));
     }},
    {"example_calibration_summary",
     [](const TempDir& d) {
       return Pc(kExamples + "calibration.csv", d, "out.pdf", "-cs",
                 d.Write("report.cfg", Settings(kExamples + "logo.png")));
     }},
    {"example_fit_test_log",
     [](const TempDir& d) {
       return Pc(kExamples + "fit_test_log.csv", d, "out.pdf", "-fl",
                 d.Write("report.cfg", Settings(kExamples + "logo.png")));
     }},
    {"long_fit_report",
     [](const TempDir& d) {
       return Pc(ExampleFitBlock(LongFitReport()), d, "out.pdf", "-ifr",
                 d.Write("report.cfg", Settings(kImages + "rgba.png")));
     }},
    {"paged_calibration_summary",
     [](const TempDir& d) {
       return Pc(d.Write("cal.csv", ManyRows(kExamples + "calibration.csv", 95)), d, "out.pdf",
                 "-cs", "Line1=Acme Ltd\r\nLogo=" + kImages + "gray16.png");
     }},
    {"paged_fit_test_log",
     [](const TempDir& d) {
       return Pc(d.Write("log.csv", ManyRows(kExamples + "fit_test_log.csv", 130)), d, "out.pdf",
                 "-fl", d.Write("report.cfg", Settings(kImages + "cmyk.jpg")));
     }},
    {"embedded_fit_report",
     [](const TempDir& d) {
       d.Write("tmp/t1.csv", Lines(kExamples + "fit_report.csv", 1, 11));
       d.Write("data/Subject_Sigs/t1.csv", ReadFile(kExamples + "subject_signature.txt"));
       d.Write("data/Operator_Sigs/t1.csv", ReadFile(kExamples + "operator_signature.txt"));
       d.Write("reporting/config/report.cfg", Settings(kExamples + "logo.png"));
       d.Write("reporting/Logo.png", ReadFile(kExamples + "logo.png"));
       return std::vector<std::string>{"generate_report", "t1.csv", "r1", "-ifr"};
     }},
    {"embedded_fit_test_log",
     [](const TempDir& d) {
       d.Write("tmp/log.csv", ReadFile(kExamples + "fit_test_log.csv"));
       d.Write("reporting/config/report.cfg",
               "Line1=Acme Ltd\nLine2=Lab\nLogo=" + kImages + "transparent.gif\n");
       return std::vector<std::string>{"generate_report", "log.csv", "r1", "-fl"};
     }},
};

// One small fit test log per logo kind.
const char* const kLogos[] = {"rgba.png",       "palette_trns.png", "gray8.png",
                              "gray16.png",     "rgb16.png",        "interlaced.png",
                              "gray_alpha.png", "gray1.png",        "gray.jpg",
                              "cmyk.jpg",       "rgb.jpg",          "progressive.jpg",
                              "transparent.gif", "interlaced.gif"};

struct Produced {
  std::string console;
  std::string pdf;
};

Produced RunCase(const std::vector<std::string>& args,
                 const TempDir& dir, const std::string& pdf_path) {
  FakeSystem system(dir.path());
  system.now = 1717430400;
  std::ostringstream out, err;
  int status = cli::RunGenerateReport(args, system, out, err);
  Produced produced;
  produced.console = "status " + std::to_string(status) + "\n--- out\n" + out.str() +
                     "--- err\n" + err.str();
  produced.pdf = BlankDates(ReadFile(pdf_path));
  // The temporary folder's name differs from run to run, and the source folder from checkout to
  // checkout.
  produced.console = std::regex_replace(produced.console, std::regex(dir.path()), "<tmp>");
  produced.console = std::regex_replace(produced.console, std::regex(kSource), "<src>");
  return produced;
}

void Compare(const std::string& name, const Produced& produced) {
  std::string pdf_file = kExpected + name + ".pdf";
  std::string console_file = kExpected + name + ".txt";
  if (std::getenv("GR_UPDATE_GOLDEN")) {
    WriteFile(pdf_file, produced.pdf);
    WriteFile(console_file, produced.console);
    return;
  }
  EXPECT_EQ(ReadFile(console_file), produced.console) << name;
  std::string expected = ReadFile(pdf_file);
  ASSERT_FALSE(expected.empty()) << "no golden file " << pdf_file;
  // Not EXPECT_EQ: a megabyte of PDF in the failure message helps nobody.
  EXPECT_TRUE(expected == produced.pdf)
      << name << ": the PDF differs from " << pdf_file << " (" << produced.pdf.size()
      << " bytes made, " << expected.size() << " expected)";
}

TEST(GoldenTest, ReportsAreUnchanged) {
  for (const Case& c : kCases) {
    TempDir dir;
    std::vector<std::string> args = c.args(dir);
    std::string pdf = args.size() > 4 ? args[2] : dir.File("reporting/PDF/r1.pdf");
    Compare(c.name, RunCase(args, dir, pdf));
  }
}

TEST(GoldenTest, EveryLogoKindIsPlacedUnchanged) {
  for (const char* logo : kLogos) {
    TempDir dir;
    std::vector<std::string> args =
        Pc(kExamples + "fit_test_log.csv", dir, "out.pdf", "-fl",
           dir.Write("report.cfg", "Line1=Acme Ltd\nLogo=" + kImages + logo + "\n"));
    std::string name = std::string("logo_") + logo;
    for (char& ch : name) {
      if (ch == '.') ch = '_';
    }
    Compare(name, RunCase(args, dir, args[2]));
  }
}

}  // namespace
