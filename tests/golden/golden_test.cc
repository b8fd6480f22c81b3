// Golden output: a fixed set of runs whose PDFs and console text must stay byte for byte what they
// were when the files under expected/ were made. Each PDF is kept as its readable dump
// (NAME.pdf.txt: the objects, the content streams inflated, led by the digest of the whole file), so
// that a change shows as a diff a reviewer can read; the console text is NAME.console.txt. A change
// that alters output on purpose regenerates the files with
//   GR_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
// and the difference is reviewed like code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/fake_system.h"
#include "support/pdf_dump.h"
#include "support/temp_dir.h"

namespace {

using cli_testing::FakeSystem;
using testing_support::BlankRunFields;
using testing_support::DumpPdf;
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
  std::function<std::vector<std::string>(const TempDir& dir)> args;
};

std::vector<std::string> Pc(const std::string& data, const TempDir& dir, const std::string& out,
                            const std::string& sw, const std::string& settings) {
  return {"generate_report", data, dir.File(out), sw, "-pc", settings};
}

// One small fit test log for each way a logo takes through the image code.
struct LogoPath {
  const char* file;
  const char* path;  // What the file shows.
};
const LogoPath kLogoPaths[] = {
    {"gray1.png", "PNG data passed through, its predictor in the decode parameters"},
    {"palette.png", "PNG data passed through with its palette as an indexed colour space"},
    {"interlaced.png", "PNG decoded, opaque"},
    {"rgba.png", "PNG decoded, its alpha as a soft mask"},
    {"rgb.jpg", "JPEG passed through"},
    {"cmyk.jpg", "Adobe CMYK JPEG passed through, its inverted samples decoded back"},
    {"transparent.gif", "GIF decoded, its transparent colour as a soft mask"},
    {"interlaced.gif", "GIF decoded, its rows in the interlaced order"},
};

std::vector<Case> AllCases() {
  std::vector<Case> cases = {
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
         return Pc(d.Write("log.csv", ManyRows(kExamples + "fit_test_log.csv", 130)), d,
                   "out.pdf", "-fl", d.Write("report.cfg", Settings(kImages + "cmyk.jpg")));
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
      // Tagged output: the structure written as plain objects (an archival file) and packed into
      // object streams.
      {"tagged_fit_report",
       [](const TempDir& d) {
         return Pc(ExampleFitBlock(ReadFile(kExamples + "fit_report.csv")), d, "out.pdf", "-ifr",
                   d.Write("report.cfg",
                           Settings(kExamples + "logo.png") + "Accessible=PDF/UA-1\n"));
       }},
      {"tagged_archival_calibration_summary",
       [](const TempDir& d) {
         return Pc(d.Write("cal.csv", ManyRows(kExamples + "calibration.csv", 40)), d, "out.pdf",
                   "-cs",
                   "Line1=Acme Ltd\r\nLogo=" + kExamples +
                       "logo.png\r\nAccessible=PDF/UA-1\r\nArchive=PDF/A-1b");
       }},
      {"tagged_paged_fit_test_log",
       [](const TempDir& d) {
         return Pc(d.Write("log.csv", ManyRows(kExamples + "fit_test_log.csv", 60)), d,
                   "out.pdf", "-fl",
                   d.Write("report.cfg",
                           Settings(kExamples + "logo.png") + "Accessible=PDF/UA-1\n"));
       }},
  };
  for (const LogoPath& logo : kLogoPaths) {
    std::string name = std::string("logo_") + logo.file;
    for (char& ch : name) {
      if (ch == '.') ch = '_';
    }
    const std::string file = logo.file;
    cases.push_back({name, [file](const TempDir& d) {
                       return Pc(kExamples + "fit_test_log.csv", d, "out.pdf", "-fl",
                                 d.Write("report.cfg", "Line1=Acme Ltd\nLogo=" + kImages + file +
                                                           "\n"));
                     }});
  }
  return cases;
}

struct Produced {
  std::string console;
  std::string pdf;  // With the fields that change from run to run blanked.
};

// Runs a case in a fresh folder at a fixed clock.
Produced RunCase(const Case& c) {
  TempDir dir;
  const std::vector<std::string> args = c.args(dir);
  const std::string pdf_path = args.size() > 4 ? args[2] : dir.File("reporting/PDF/r1.pdf");
  FakeSystem system(dir.path());
  system.now = 1717430400;
  std::ostringstream out, err;
  int status = cli::RunGenerateReport(args, system, out, err);
  Produced produced;
  produced.console = "status " + std::to_string(status) + "\n--- out\n" + out.str() +
                     "--- err\n" + err.str();
  produced.pdf = BlankRunFields(ReadFile(pdf_path));
  // The temporary folder's name differs from run to run, and the source folder from checkout to
  // checkout.
  produced.console = std::regex_replace(produced.console, std::regex(dir.path()), "<tmp>");
  produced.console = std::regex_replace(produced.console, std::regex(kSource), "<src>");
  return produced;
}

// Where two texts part, as a few lines of each, for a failure message that a megabyte of dump
// would bury.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream want(expected), got(actual);
  std::string want_line, got_line;
  for (int line = 1;; ++line) {
    const bool more_wanted = static_cast<bool>(std::getline(want, want_line));
    const bool more_got = static_cast<bool>(std::getline(got, got_line));
    if (!more_wanted && !more_got) return "no difference";
    if (more_wanted != more_got || want_line != got_line) {
      std::string text = "first difference at line " + std::to_string(line) + ":\n";
      text += "  expected: " + (more_wanted ? want_line : "(end)") + "\n";
      text += "  made:     " + (more_got ? got_line : "(end)") + "\n";
      for (int i = 0; i < 3 && std::getline(got, got_line); ++i) text += "  made:     " + got_line + "\n";
      return text;
    }
  }
}

// Names a case in failure messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class GoldenTest : public testing::TestWithParam<Case> {};

TEST_P(GoldenTest, ReportIsUnchanged) {
  const Case& c = GetParam();
  const Produced produced = RunCase(c);
  const base::Result<std::string> dump = DumpPdf(produced.pdf);
  ASSERT_TRUE(dump.ok()) << dump.error();
  const std::string pdf_file = kExpected + c.name + ".pdf.txt";
  const std::string console_file = kExpected + c.name + ".console.txt";
  if (std::getenv("GR_UPDATE_GOLDEN")) {
    WriteFile(pdf_file, dump.value());
    WriteFile(console_file, produced.console);
    return;
  }
  EXPECT_EQ(ReadFile(console_file), produced.console);
  const std::string expected = ReadFile(pdf_file);
  ASSERT_FALSE(expected.empty()) << "no golden file " << pdf_file;
  // Not EXPECT_EQ: the whole dump in the failure message would hide the line that matters.
  EXPECT_TRUE(expected == dump.value())
      << "the PDF differs from " << pdf_file << "; "
      << FirstDifference(expected, dump.value())
      << "(GR_UPDATE_GOLDEN=1 rewrites the golden files; review their diff)";
}

INSTANTIATE_TEST_SUITE_P(Reports, GoldenTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The dump keeps the comparison exact: whatever byte of a report changes, its dump differs from the
// golden one, and not only in the digest of the whole file on its first line.
TEST(GoldenDumpTest, AChangedByteAnywhereInAReportChangesItsDump) {
  const std::vector<Case> cases = AllCases();
  const Case& log = cases[2];
  ASSERT_EQ(log.name, "example_fit_test_log");
  const std::string pdf = RunCase(log).pdf;
  const base::Result<std::string> original = DumpPdf(pdf);
  ASSERT_TRUE(original.ok()) << original.error();
  const std::string original_body = original.value().substr(original.value().find('\n'));
  // A digit that becomes its neighbour, and a byte that becomes another kind of character.
  for (const char flip : {0x01, 0x40}) {
    for (size_t at = 0; at < pdf.size(); at += 7) {
      std::string changed = pdf;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      const base::Result<std::string> dump = DumpPdf(changed);
      if (!dump.ok()) continue;  // A damaged stream length or cross-reference table fails the test.
      EXPECT_TRUE(dump.value().substr(dump.value().find('\n')) != original_body)
          << "byte " << at << " xor " << int{flip};
    }
  }
}

}  // namespace
