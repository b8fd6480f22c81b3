// Archival reports: each report kind with each kind of logo and with names beyond ASCII, in both run
// modes, made by run control in-process and validated as PDF/A-1b by Apache PDFBox Preflight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "support/fake_system.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using cli_testing::FakeSystem;
using testing_support::TempDir;

// The two paths below are built from this one during static initialisation, which follows the
// order of definition within a source file, so it has to stay first.
const std::string kSource = GR_SOURCE_DIR;
const std::string kExamples = kSource + "/examples/";
const std::string kImages = kSource + "/tests/pdfwriter/fixtures/images/";

// Preflight and the libraries it needs, as Debian installs them.
const char* const kPreflightJars[] = {"preflight.jar", "pdfbox2.jar",         "fontbox2.jar",
                                      "xmpbox.jar",    "commons-logging.jar", "javax.activation.jar",
                                      "jaxb-api.jar"};

// Binary mode keeps PDF and image bytes exact. A file that cannot be opened gives an empty string,
// not an error, and PreflightFailures relies on that to notice a missing result.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The absolute path of `program` on PATH, or empty.
std::string FindOnPath(const std::string& program) {
  // With PATH unset, the stream is empty, the loop does not run and the result is empty. Empty
  // entries are passed over, and a candidate counts once it opens for reading.
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string candidate = folder + "/" + program;
    if (!folder.empty() && std::ifstream(candidate).good()) return candidate;
  }
  return "";
}

// The lines of `extra` go in last and unaltered, so they must bring their own line ends, as
// "Accessible=PDF/UA-1\n" does.
std::string Settings(const std::string& logo, const std::string& extra = "") {
  return "Line1=Société Générale Łódź\nLine2=Охрана труда · Υγεία\n"
         "Line3=1200 Harbor Road, Portland, OR 97201\nLogo=" + logo + "\nArchive=PDF/A-1b\n" +
         extra;
}

// Swaps the first line of the example for one with Latin, Cyrillic and accented names. Everything
// after the first newline is kept, so the new line needs the same fields in the same order.
std::string FitReportData() {
  std::string data = ReadFile(kExamples + "fit_report.csv");
  return "Müller,José,Лаборант,Société Générale,PFT-20417,2024-01-15,2024-06-03,1717430400\n" +
         data.substr(data.find('\n') + 1);
}

// The added rows follow the example's bytes directly, so that file has to end with a newline or
// the first row would run into its last line.
std::string FitLogData() {
  return ReadFile(kExamples + "fit_test_log.csv") +
         "2024-04-03,09:10,Żółć Ł.,3M 6200,OSHA CNP,Medium,412,Петрова Ирина,Pass\n"
         "2024-04-03,09:40,Παπαδοπούλου Ζ.,3M 6200,OSHA CNP,Small,95,Müller José,Fail\n";
}

// The instrument's data file has no "ppe:" line.
std::string FirstLines(const std::string& text, int count) {
  // `end` moves to the next newline on each pass: for "a\nb\nc\n" and a count of 2 it goes to 1,
  // then 3, and the first four characters come back. A text with fewer lines is returned whole.
  size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', end + 1);
  return text.substr(0, end == std::string::npos ? end : end + 1);
}

// One archival report to make: the arguments and where its PDF lands.
struct Made {
  // Stem of the files made for this report, or the name of its root folder in embedded mode, so it
  // must be unique within one TempDir.
  std::string name;
  // Starts with the program name. PC mode has six entries and embedded mode four, and the tests
  // tell the modes apart by that size; a new argument in either must keep this true.
  std::vector<std::string> args;
  std::string pdf;
};

// `data` is passed on as it is, so it may be the path of a data file or a whole inline block.
Made PcReport(const TempDir& dir, const std::string& name, const std::string& data,
              const std::string& sw, const std::string& logo, const std::string& extra = "") {
  std::string cfg = dir.Write(name + ".cfg", Settings(logo, extra));
  std::string pdf = dir.File(name + ".pdf");
  return {name, {"generate_report", data, pdf, sw, "-pc", cfg}, pdf};
}

// Embedded mode under its own root: the fixed folders hold the data, signatures and settings.
Made EmbeddedReport(const TempDir& dir, const std::string& name, const std::string& sw,
                    const std::string& logo, const std::string& extra = "") {
  // The tests give FakeSystem this same folder, dir.File(name), as its root, so the fixed paths
  // written below must stay relative to it.
  const std::string root = dir.File(name);
  // The data file and both signature files share the name t1.csv, and the run is given only that
  // name. A switch other than -ifr or -fl gets the calibration data.
  dir.Write(name + "/tmp/t1.csv", sw == "-ifr"  ? FirstLines(FitReportData(), 11)
                                  : sw == "-fl" ? FitLogData()
                                                : ReadFile(kExamples + "calibration.csv"));
  dir.Write(name + "/data/Subject_Sigs/t1.csv", ReadFile(kExamples + "subject_signature.txt"));
  dir.Write(name + "/data/Operator_Sigs/t1.csv", ReadFile(kExamples + "operator_signature.txt"));
  dir.Write(name + "/reporting/config/report.cfg", Settings(logo, extra));
  // The calibration summary of the instrument always takes this PNG.
  dir.Write(name + "/reporting/Logo.png", ReadFile(logo));
  // No settings path is passed: the run has to find report.cfg in its fixed folder, and the bare
  // name "r1" has to become reporting/PDF/r1.pdf under the root.
  return {name, {"generate_report", "t1.csv", "r1", sw}, root + "/reporting/PDF/r1.pdf"};
}

// The fit report as one inline block: data, then the two signatures, each after its prefix.
std::string PcFitReportBlock(const std::string& data) {
  std::string first = data.substr(0, data.find('\n'));
  std::string rest = data.substr(data.find('\n') + 1);
  // Without this, the data's last newline and the "\r\n" added next would leave an empty line
  // before the first "sig:".
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  return "fd:" + first + "\r\n" + rest + "\r\nsig:" +
         ReadFile(kExamples + "subject_signature.txt") + "\r\nsig:" +
         ReadFile(kExamples + "operator_signature.txt");
}

// Every report kind with every logo kind it can take, in both modes.
std::vector<Made> ArchivalReports(const TempDir& dir) {
  // rgb8, palette and gray8 PNGs keep their compressed data (passed through, being opaque).
  const char* const logos[] = {"rgba.png",  "palette_trns.png", "gray8.png", "gray16.png", "rgb8.png",
                               "palette.png", "gray.jpg",       "cmyk.jpg",  "transparent.gif"};
  // One log file and one inline block serve all the PC reports below; only the settings and the
  // output differ.
  const std::string log = dir.Write("log.csv", FitLogData());
  const std::string fit = PcFitReportBlock(FitReportData());
  std::vector<Made> made;
  for (const char* logo : logos) {
    std::string kind = logo;
    // The dot is replaced in the report's name alone, so "rgba.png" gives "pc_fl_rgba_png"; the
    // logo path still uses the real file name.
    for (char& c : kind) c = c == '.' ? '_' : c;
    made.push_back(PcReport(dir, "pc_fl_" + kind, log, "-fl", kImages + logo));
    made.push_back(PcReport(dir, "pc_ifr_" + kind, fit, "-ifr", kImages + logo));
    made.push_back(EmbeddedReport(dir, "emb_fl_" + kind, "-fl", kImages + logo));
  }
  // The calibration summary reads every logo as PNG.
  for (const char* logo : {"rgba.png", "palette_trns.png", "gray16.png"}) {
    std::string kind = logo;
    for (char& c : kind) c = c == '.' ? '_' : c;
    made.push_back(PcReport(dir, "pc_cs_" + kind, kExamples + "calibration.csv", "-cs",
                            kImages + logo));
    made.push_back(EmbeddedReport(dir, "emb_cs_" + kind, "-cs", kImages + logo));
    made.push_back(EmbeddedReport(dir, "emb_ifr_" + kind, "-ifr", kImages + logo));
  }
  // Nine logos in three reports each and three PNGs in three more make 27 + 9 = 36 reports.
  return made;
}

// Runs Preflight once over all `pdfs` (its group mode: one XML report for a list of files) and
// returns one line per file that is not valid, with Preflight's reasons; empty when all are valid.
std::string PreflightFailures(const std::string& java, const TempDir& dir,
                              const std::vector<std::string>& pdfs) {
  std::string class_path;
  for (const char* jar : kPreflightJars) {
    if (!class_path.empty()) class_path += ':';
    class_path.append("/usr/share/java/").append(jar);
  }
  std::string list;
  for (const std::string& pdf : pdfs) list += pdf + "\n";
  // One path per line. Preflight puts its result beside this list, under the same name with
  // ".preflight.xml" added.
  const std::string list_file = dir.Write("preflight_list.txt", list);
  testing_support::Finished run = testing_support::RunAndCapture(
      {java, "-cp", class_path, "org.apache.pdfbox.preflight.Validator_A1b", "xml", "group",
       list_file},
      dir.path());
  const std::string xml = ReadFile(list_file + ".preflight.xml");
  // An absent or empty result means that Preflight itself did not work, for instance because a jar
  // is missing, so its status and the start of its error output are returned instead.
  if (xml.empty()) return "Preflight wrote no result (status " + std::to_string(run.status) +
                          "): " + run.err.substr(0, 2000);

  std::string failures;
  size_t files = 0;
  // Searching again from `at + 1` steps past the tag just found, and `files` goes up once for each
  // entry handled.
  for (size_t at = xml.find("<preflight name="); at != std::string::npos;
       at = xml.find("<preflight name=", at + 1), ++files) {
    const size_t end = xml.find("</preflight>", at);
    const std::string entry = xml.substr(at, end - at);
    // An entry passes only if it states that it is valid; one with no verdict counts as a failure.
    if (entry.find(">true</isValid>") == std::string::npos) failures += entry + "\n";
  }
  // A PDF that Preflight left out has no entry to fail, so without this count it would pass
  // unnoticed.
  if (files != pdfs.size()) {
    failures += "Preflight read " + std::to_string(files) + " of " +
                std::to_string(pdfs.size()) + " files\n";
  }
  return failures;
}

TEST(ArchivalReports, AllKindsWithEveryLogoArePdfA1bInBothModes) {
  TempDir dir;
  std::vector<std::string> pdfs;
  for (const Made& report : ArchivalReports(dir)) {
    // PC reports use absolute paths under the temporary folder, which serves as their root; an
    // embedded report needs the folder that EmbeddedReport filled for it.
    FakeSystem system(report.args.size() > 4 ? dir.path() : dir.File(report.name));
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunGenerateReport(report.args, system, out, err), 0)
        << report.name << "\n" << out.str() << err.str();
    const std::string pdf = ReadFile(report.pdf);
    // PDF/A-1 is based on PDF 1.4. That version has no object streams, so the dictionary keys
    // sought below stand in the file as plain bytes.
    ASSERT_EQ(pdf.substr(0, 9), "%PDF-1.4\n") << report.name;
    EXPECT_NE(pdf.find("/GTS_PDFA1"), std::string::npos) << report.name;
    // PDF/A-1 forbids soft masks, so logos with transparency, such as rgba.png, must be drawn
    // without one.
    EXPECT_EQ(pdf.find("/SMask"), std::string::npos) << report.name;
    // The CMYK logo must not reach the file in device CMYK, which PDF/A-1 allows only with a CMYK
    // output intent.
    EXPECT_EQ(pdf.find("/DeviceCMYK"), std::string::npos) << report.name;
    pdfs.push_back(report.pdf);
  }

  const std::string java = FindOnPath("java");
  // Comes after the loop so that the exit status and byte checks above run even on a machine
  // without Java.
  if (java.empty()) {
    GTEST_SKIP() << "java is not installed, so the archival reports were made but not validated; "
                    "scripts/install_deps.sh installs it with Apache PDFBox Preflight";
  }
  EXPECT_EQ(PreflightFailures(java, dir, pdfs), "");
}

TEST(ArchivalReports, TaggedArchivalReportsOfEveryKindArePdfA1bAndClaimPdfA1a) {
  TempDir dir;
  const std::string log = dir.Write("log.csv", FitLogData());
  const std::string fit = PcFitReportBlock(FitReportData());
  const std::string logo = kImages + "rgba.png";
  // Ends up after the Archive line in the settings, so both are in force for each report.
  const std::string tagged = "Accessible=PDF/UA-1\n";
  const Made reports[] = {
      PcReport(dir, "pc_fl", log, "-fl", logo, tagged),
      PcReport(dir, "pc_ifr", fit, "-ifr", logo, tagged),
      PcReport(dir, "pc_cs", kExamples + "calibration.csv", "-cs", logo, tagged),
      EmbeddedReport(dir, "emb_fl", "-fl", logo, tagged),
      EmbeddedReport(dir, "emb_ifr", "-ifr", logo, tagged),
      EmbeddedReport(dir, "emb_cs", "-cs", logo, tagged),
  };
  std::vector<std::string> pdfs;
  for (const Made& report : reports) {
    FakeSystem system(report.args.size() > 4 ? dir.path() : dir.File(report.name));
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunGenerateReport(report.args, system, out, err), 0)
        << report.name << "\n" << out.str() << err.str();
    const std::string pdf = ReadFile(report.pdf);
    EXPECT_NE(pdf.find("/StructTreeRoot"), std::string::npos) << report.name;
    // PDF/A-1 does not let the metadata stream be compressed, so its XML can be searched as text.
    // Preflight runs its 1b validator here, so the claim of level A is checked by this line alone.
    EXPECT_NE(pdf.find("<pdfaid:conformance>A</pdfaid:conformance>"), std::string::npos)
        << report.name;
    EXPECT_NE(pdf.find("<pdfuaid:part>1</pdfuaid:part>"), std::string::npos) << report.name;
    pdfs.push_back(report.pdf);
  }
  const std::string java = FindOnPath("java");
  if (java.empty()) {
    GTEST_SKIP() << "java is not installed, so the tagged archival reports were not validated";
  }
  EXPECT_EQ(PreflightFailures(java, dir, pdfs), "");
}

// A word as pdftotext -bbox reads it back: its text and the x extent of its glyphs.
struct Word {
  // Kept as pdftotext writes it, with entities such as &amp; not decoded; that is enough for
  // comparing two outputs of the same program.
  std::string text;
  double x_min;
  double x_max;
};

std::vector<Word> WordsOf(const std::string& pdftotext, const TempDir& dir,
                          const std::string& pdf) {
  testing_support::Finished run =
      testing_support::RunAndCapture({pdftotext, "-bbox", pdf, "-"}, dir.path());
  // An ASSERT cannot be used in a function that returns a value, so after a failed run the parsing
  // goes on with whatever output there is.
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<Word> words;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // A word line looks like <word xMin="10.5" yMin="20" xMax="30.5" yMax="32">Harbor</word>.
    // Lines without both attributes, such as the page's own, are skipped before `text` is used.
    const size_t x_min = line.find("xMin=\""), x_max = line.find("xMax=\"");
    const size_t text = line.find("\">", x_max);
    if (x_min == std::string::npos || x_max == std::string::npos) continue;
    const size_t end = line.find("</word>", text);
    // The 6 skips xMin=" or xMax=" and the 2 skips "> before the word; stod stops by itself at the
    // closing quote.
    words.push_back({line.substr(text + 2, end - text - 2), std::stod(line.substr(x_min + 6)),
                     std::stod(line.substr(x_max + 6))});
  }
  return words;
}

// The archival report shows the same words in the same places: the bundled faces have the standard
// widths for every character these reports print (they differ only for the macron, plus-minus, micro,
// middle dot and division signs).
TEST(ArchivalReports, ShowTheSameWordsInTheSamePlacesAsOrdinaryReports) {
  const std::string pdftotext = FindOnPath("pdftotext");
  if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempDir dir;
  const std::string settings = "Line1=Northwind Chemical Co.\nLine2=Occupational Health & Safety "
                               "Office\nLine3=1200 Harbor Road, Portland, OR 97201\nLogo=" +
                               kImages + "rgba.png\n";
  // The two settings differ only in the Archive line, so a difference in the words or their places
  // comes from archival mode.
  const std::string ordinary = dir.Write("ordinary.cfg", settings);
  const std::string archival = dir.Write("archival.cfg", settings + "Archive=PDF/A-1b\n");
  std::string fit = PcFitReportBlock(ReadFile(kExamples + "fit_report.csv"));
  struct Report {
    std::string data;
    const char* sw;
  };
  const Report reports[] = {{fit, "-ifr"},
                            {kExamples + "calibration.csv", "-cs"},
                            {kExamples + "fit_test_log.csv", "-fl"}};
  for (const Report& report : reports) {
    std::vector<std::vector<Word>> words;
    // The order fixes the indexes below: words[0] is the ordinary report, words[1] the archival
    // one. Both runs write report.pdf, so its words must be read before the next run replaces it.
    for (const std::string& cfg : {ordinary, archival}) {
      FakeSystem system(dir.path());
      std::ostringstream out, err;
      const std::string pdf = dir.File("report.pdf");
      ASSERT_EQ(cli::RunGenerateReport({"generate_report", report.data, pdf, report.sw, "-pc", cfg},
                                       system, out, err),
                0);
      words.push_back(WordsOf(pdftotext, dir, pdf));
    }
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(words[0].size(), words[1].size()) << report.sw;
    // Two empty lists would also match, so this makes sure that real text was read.
    ASSERT_GT(words[0].size(), 50u) << report.sw;
    for (size_t i = 0; i < words[0].size(); ++i) {
      EXPECT_EQ(words[0][i].text, words[1][i].text) << report.sw;
      EXPECT_NEAR(words[0][i].x_min, words[1][i].x_min, 0.01) << report.sw << " " << words[0][i].text;
      EXPECT_NEAR(words[0][i].x_max, words[1][i].x_max, 0.01) << report.sw << " " << words[0][i].text;
    }
  }
}

TEST(ArchivalReports, AnUnknownArchiveValueIsLoggedAndTheReportIsOrdinary) {
  TempDir dir;
  FakeSystem system(dir.path());
  const std::string pdf = dir.File("out.pdf");
  std::ostringstream out, err;
  // Here the settings are given inline in place of a file's path, with their lines parted by
  // "\r\n".
  ASSERT_EQ(cli::RunGenerateReport({"generate_report", kExamples + "fit_test_log.csv", pdf, "-fl",
                                    "-pc", "Logo=" + kImages + "rgba.png\r\nArchive=PDF/A-3u"},
                                   system, out, err),
            0);
  // Searched for, not compared whole, because other text may stand before the message in the log.
  EXPECT_NE(err.str().find(" Unknown Archive setting \"PDF/A-3u\" (known: PDF/A-1b): making an "
                           "ordinary PDF\n"),
            std::string::npos)
      << err.str();
  const std::string bytes = ReadFile(pdf);
  // An archival file must carry XMP metadata, so its absence shows that the unknown value did not
  // switch archival mode on.
  EXPECT_EQ(bytes.find("/Metadata"), std::string::npos);
  EXPECT_NE(bytes.find("/SMask"), std::string::npos);  // The ordinary logo keeps its soft mask.
}

}  // namespace
