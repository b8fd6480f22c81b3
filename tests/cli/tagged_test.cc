// Tagged reports (Accessible=PDF/UA-1): each report kind in both run modes, with names beyond
// ASCII, texts that wrap or are clipped and several pages, made by run control in-process and read
// back by readers the writer shares no code with: pikepdf walks the content streams and the
// structure tree (tests/support/tagged_pdf_check.py), poppler's pdfinfo prints the structure's
// text in reading order, and Apache PDFBox Preflight validates the tagged archival reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/run.h"
#include "support/child_process.h"
#include "support/fake_system.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace {

using cli_testing::FakeSystem;
using testing_support::TempDir;

const std::string kSource = GR_SOURCE_DIR;
const std::string kExamples = kSource + "/examples/";
const std::string kChecker = kSource + "/tests/support/tagged_pdf_check.py";
// Debian's interpreter, which python3-pikepdf installs into.
const std::string kPython = "/usr/bin/python3";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool HavePikepdf() {
  return testing_support::RunTool(kPython + " -c 'import pikepdf' 2>&1").status == 0;
}

std::string Settings(const std::string& extra) {
  return "Line1=Société Générale Łódź\nLine2=Охрана труда · Υγεία\n"
         "Line3=1200 Harbor Road, Portland, OR 97201\nLogo=" + kExamples + "logo.png\n" +
         "Accessible=pdf/ua-1\n" + extra;
}

// A fit report whose notes and a step name wrap, with names beyond ASCII; the rows before `bottom`
// are steps, enough of them (`steps`) to run onto a second page.
std::string FitReportData(int steps) {
  std::string data =
      "Müller,José,Лаборант,Société Générale,PFT-20417,2024-01-15,2024-06-03,1717430400\n"
      "OSHA CNP,15.0 mmH2O,3M 7502 Half Facepiece,Medium,Elastomeric\n";
  for (int i = 1; i <= steps; ++i) {
    const std::string name = i == 2 ? "Deep Breathing with the head turned slowly to the left and "
                                      "then to the right"
                                    : "Normal Breathing";
    data += std::to_string(i) + "," + name + ",0.2" + std::to_string(i % 10) + "%,4" +
            std::to_string(10 + i) + "\n";
  }
  return data +
         "Παπαδοπούλου,Ζωή,100,318,0.31%,Pass,Annual fit test; clean shaven; glasses worn under "
         "the mask during every exercise without fogging\n";
}

std::string FitLogData(int rows) {
  std::string data = ReadFile(kExamples + "fit_test_log.csv");
  for (int i = 0; i < rows; ++i) {
    data += "2024-04-03,09:" + std::to_string(10 + i % 50) +
            ",Żółć Ł.,3M 6200 with a respirator name far too long for its column,OSHA CNP,Small," +
            std::to_string(400 + i) + ",Петрова Ирина,Pass\n";
  }
  return data;
}

std::string CalibrationData(int rows) {
  std::string data = ReadFile(kExamples + "calibration.csv");
  for (int i = 0; i < rows; ++i) {
    data += "2024-05-14,LO-" + std::to_string(i) +
            ",S/N 4471,0.019,0.075,0.299,0.673,1.197,1.870,2.922,4.208,28.6\n";
  }
  return data;
}

std::string PcFitReportBlock(const std::string& data) {
  std::string first = data.substr(0, data.find('\n'));
  std::string rest = data.substr(data.find('\n') + 1);
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  return "fd:" + first + "\r\n" + rest + "\nppe:Safety Glasses,Ear Plugs\r\nsig:" +
         ReadFile(kExamples + "subject_signature.txt") + "\r\nsig:" +
         ReadFile(kExamples + "operator_signature.txt");
}

// One tagged report to make: the arguments, where its PDF lands and the texts a reader must meet
// in this order.
struct Made {
  std::string name;
  std::vector<std::string> args;
  std::string pdf;
  std::string root;  // The fixed folders' root.
};

Made PcReport(const TempDir& dir, const std::string& name, const std::string& data,
              const std::string& sw, const std::string& extra = "") {
  const std::string cfg = dir.Write(name + ".cfg", Settings(extra));
  const std::string pdf = dir.File(name + ".pdf");
  return {name, {"generate_report", data, pdf, sw, "-pc", cfg}, pdf, dir.path()};
}

Made EmbeddedReport(const TempDir& dir, const std::string& name, const std::string& data,
                    const std::string& sw, const std::string& extra = "") {
  const std::string root = dir.File(name);
  dir.Write(name + "/tmp/t1.csv", data);
  dir.Write(name + "/data/Subject_Sigs/t1.csv", ReadFile(kExamples + "subject_signature.txt"));
  dir.Write(name + "/data/Operator_Sigs/t1.csv", ReadFile(kExamples + "operator_signature.txt"));
  dir.Write(name + "/reporting/config/report.cfg", Settings(extra));
  dir.Write(name + "/reporting/Logo.png", ReadFile(kExamples + "logo.png"));
  return {name, {"generate_report", "t1.csv", "r1", sw}, root + "/reporting/PDF/r1.pdf", root};
}

// Every report kind in both modes, each over several pages.
std::vector<Made> TaggedReports(const TempDir& dir, const std::string& extra = "") {
  const std::string log = dir.Write("log.csv", FitLogData(40));
  const std::string cal = dir.Write("cal.csv", CalibrationData(35));
  return {
      PcReport(dir, "pc_ifr", PcFitReportBlock(FitReportData(30)), "-ifr", extra),
      PcReport(dir, "pc_fl", log, "-fl", extra),
      PcReport(dir, "pc_cs", cal, "-cs", extra),
      EmbeddedReport(dir, "emb_ifr", FitReportData(30), "-ifr", extra),
      EmbeddedReport(dir, "emb_fl", FitLogData(40), "-fl", extra),
      EmbeddedReport(dir, "emb_cs", CalibrationData(35), "-cs", extra),
  };
}

void MakeReport(const Made& report) {
  FakeSystem system(report.root);
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunGenerateReport(report.args, system, out, err), 0)
      << report.name << "\n" << out.str() << err.str();
}

// What the pikepdf checker prints for `pdf`: its problems and the structure tree.
struct Checked {
  std::vector<std::string> problems;
  std::vector<std::string> elements;  // "depth type" with its fields.
};

Checked Check(const std::string& pdf) {
  const testing_support::ToolOutput run =
      testing_support::RunTool(kPython + " " + kChecker + " '" + pdf + "' 2>&1");
  Checked checked;
  std::istringstream lines(run.text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("PROBLEM ", 0) == 0) checked.problems.push_back(line.substr(8));
    if (line.rfind("ELEMENT ", 0) == 0) checked.elements.push_back(line.substr(8));
  }
  if (run.status != 0) checked.problems.push_back("the checker failed: " + run.text);
  return checked;
}

// The structure types in reading order, with the depth: "0 Document", "1 P", ...
std::vector<std::string> Types(const Checked& checked) {
  std::vector<std::string> types;
  for (const std::string& element : checked.elements) {
    types.push_back(element.substr(0, element.find('\t')));
  }
  return types;
}

size_t CountOf(const std::vector<std::string>& items, const std::string& item) {
  size_t count = 0;
  for (const std::string& each : items) count += each == item;
  return count;
}

// The index of the first element line that holds `text` from `from` on, or npos.
size_t FindElement(const Checked& checked, const std::string& text, size_t from = 0) {
  for (size_t i = from; i < checked.elements.size(); ++i) {
    if (checked.elements[i].find(text) != std::string::npos) return i;
  }
  return std::string::npos;
}

// The structure's text as poppler reads it, without blanks or line ends (a wrapped text's line
// breaks drop the blanks they fall on).
std::string StructText(const std::string& pdf) {
  const testing_support::ToolOutput run =
      testing_support::RunTool("pdfinfo -struct-text '" + pdf + "' 2>/dev/null");
  std::string text;
  for (char c : run.text) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '"') text += c;
  }
  return text;
}

// True when `texts` appear in `text` in this order (blanks removed from them too).
::testing::AssertionResult InReadingOrder(const std::string& text,
                                          const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& wanted : texts) {
    std::string squeezed;
    for (char c : wanted) {
      if (c != ' ') squeezed += c;
    }
    const size_t found = text.find(squeezed, at);
    if (found == std::string::npos) {
      return ::testing::AssertionFailure()
             << "\"" << wanted << "\" not found after offset " << at << " in " << text;
    }
    at = found + squeezed.size();
  }
  return ::testing::AssertionSuccess();
}

int PageCount(const std::string& pdf) {
  const std::string info = testing_support::RunTool("pdfinfo '" + pdf + "'").text;
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

class TaggedReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePikepdf()) {
      GTEST_SKIP() << "python3-pikepdf is not installed (scripts/install_deps.sh installs it)";
    }
  }
  TempDir dir_;
};

TEST_F(TaggedReportsTest, EveryMarkIsTaggedOrAnArtifactAndEveryMcidIsReachedOnce) {
  for (const Made& report : TaggedReports(dir_)) {
    MakeReport(report);
    const Checked checked = Check(report.pdf);
    std::string problems;
    for (const std::string& problem : checked.problems) problems += problem + "\n";
    EXPECT_EQ(problems, "") << report.name;
    EXPECT_EQ(testing_support::ReaderComplaints(report.pdf), "") << report.name;
    const std::string info = testing_support::RunTool("pdfinfo '" + report.pdf + "'").text;
    EXPECT_NE(info.find("Tagged:          yes"), std::string::npos)
        << report.name;
  }
}

TEST_F(TaggedReportsTest, TheFitReportReadsAsTablesFiguresAndParagraphs) {
  for (const Made& report : {TaggedReports(dir_)[0], TaggedReports(dir_)[3]}) {
    MakeReport(report);
    const Checked checked = Check(report.pdf);
    ASSERT_TRUE(checked.problems.empty()) << report.name << ": " << checked.problems[0];
    const std::vector<std::string> types = Types(checked);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types[0], "0 Document");
    EXPECT_EQ(CountOf(types, "0 Document"), 1u);
    // The letterhead: three lines, the logo, the title and the test date.
    EXPECT_EQ(std::vector<std::string>(types.begin() + 1, types.begin() + 7),
              (std::vector<std::string>{"1 P", "1 P", "1 P", "1 Figure", "1 H1", "1 P"}));
    EXPECT_NE(FindElement(checked, "Figure\talt=Company logo"), std::string::npos);
    // The information table: four lines of two pairs, the notes and the PPE, one row each pair.
    EXPECT_EQ(CountOf(types, "1 Table"), 2u);
    // Ten labels with the PPE of PC mode, nine without; three column titles.
    const size_t labels = report.name.rfind("pc", 0) == 0 ? 10 : 9;
    EXPECT_EQ(CountOf(types, "3 TH"), labels + 3u);
    EXPECT_NE(FindElement(checked, "TH\tscope=Row"), std::string::npos);
    EXPECT_EQ(CountOf(types, "2 TR"), labels + 1u + 30u + 1u);  // Pairs, titles, steps, overall.
    // The signatures name their signers; each is followed by the name as a paragraph.
    const size_t subject = FindElement(checked, "Figure\talt=Signature of José Müller");
    const size_t operator_sig = FindElement(checked, "Figure\talt=Signature of Ζωή Παπαδοπούλου");
    ASSERT_NE(subject, std::string::npos);
    ASSERT_NE(operator_sig, std::string::npos);
    EXPECT_LT(subject, operator_sig);
    EXPECT_EQ(checked.elements[subject + 1].substr(0, 4), "1 P\t");
    // The wallet card is a section of paragraphs.
    const size_t card = FindElement(checked, "1 Sect");
    ASSERT_NE(card, std::string::npos);
    EXPECT_EQ(checked.elements[card + 1].substr(0, 4), "2 P\t");
    // Wrapped texts are one element with the whole text.
    EXPECT_NE(FindElement(checked, "text=2 Deep Breathing with the head turned slowly to the left "
                                   "and then to the right"),
              std::string::npos);
    EXPECT_NE(FindElement(checked, "text=Annual fit test; clean shaven; glasses worn under "
                                   "the mask during every exercise without fogging"),
              std::string::npos);
  }
}

TEST_F(TaggedReportsTest, ListReportsAreOneTableAcrossTheirPages) {
  const std::vector<Made> reports = TaggedReports(dir_);
  for (const Made& report : {reports[1], reports[2], reports[4], reports[5]}) {
    MakeReport(report);
    EXPECT_GE(PageCount(report.pdf), 2) << report.name;
    const Checked checked = Check(report.pdf);
    ASSERT_TRUE(checked.problems.empty()) << report.name << ": " << checked.problems[0];
    const std::vector<std::string> types = Types(checked);
    const bool log = report.name.find("fl") != std::string::npos;
    EXPECT_EQ(CountOf(types, "1 Table"), 1u) << report.name;
    // One header row and one row per data row (the example's and those added), whatever the pages.
    const size_t rows = log ? 60 + 40 : 40 + 35;
    const size_t columns = log ? 9 : 12;
    EXPECT_EQ(CountOf(types, "2 TR"), 1u + rows) << report.name;
    EXPECT_EQ(CountOf(types, "3 TH"), columns) << report.name;
    EXPECT_EQ(CountOf(types, "3 TD"), columns * rows) << report.name;
    for (const std::string& element : checked.elements) {
      if (element.rfind("3 TH", 0) == 0) {
        EXPECT_NE(element.find("scope=Column"), std::string::npos) << element;
      }
    }
  }
}

TEST_F(TaggedReportsTest, PopplerReadsTheTextInReadingOrder) {
  const std::vector<Made> reports = TaggedReports(dir_);
  for (const Made& report : reports) MakeReport(report);
  const std::vector<std::string> letterhead = {
      "Société Générale Łódź", "Охрана труда · Υγεία", "1200 Harbor Road, Portland, OR 97201"};
  for (int i : {0, 3}) {
    std::vector<std::string> order = letterhead;
    for (const char* text :
         {"Test Fit Report", "Лаборант José Müller", "Société Générale", "Respirator:",
          "3M 7502 Half Facepiece", "Protocol:", "OSHA CNP", "Notes:", "Step", "Fit Factor",
          "Leak Rate", "1 Normal Breathing", "2 Deep Breathing with the head turned", "Overall",
          "318", "Pass", "José Müller", "Ζωή Παπαδοπούλου", "Good Through:"}) {
      order.push_back(text);
    }
    EXPECT_TRUE(InReadingOrder(StructText(reports[i].pdf), order)) << reports[i].name;
  }
  for (int i : {1, 4}) {
    std::vector<std::string> order = letterhead;
    // Poppler reads a cell's drawn glyphs, not its element's whole text, so a cut value reads cut.
    for (const char* text : {"Fit Test Log", "Date", "Result", "Doe J.", "Żółć Ł.",
                             "3M 6200 with a respi", "Петрова Ирина", "439"}) {
      order.push_back(text);
    }
    EXPECT_TRUE(InReadingOrder(StructText(reports[i].pdf), order)) << reports[i].name;
  }
  for (int i : {2, 5}) {
    std::vector<std::string> order = letterhead;
    for (const char* text : {"Leak Orifice Calibration Data Report",
                             "Pressure of Orifice at Flow Rate (inH2O)", "Date", "Supply (PSI)",
                             "LO-1", "LO-34"}) {
      order.push_back(text);
    }
    EXPECT_TRUE(InReadingOrder(StructText(reports[i].pdf), order)) << reports[i].name;
  }
}

TEST_F(TaggedReportsTest, TheDocumentDeclaresItsLanguageTitleAndStandard) {
  const Made report = PcReport(dir_, "lang", FitLogData(1), "-fl", "Language=de-CH\n");
  MakeReport(report);
  const std::string pdf = ReadFile(report.pdf);
  EXPECT_NE(pdf.find("/Lang (de-CH)"), std::string::npos);
  EXPECT_NE(pdf.find("/Title (Fit Test Log)"), std::string::npos);
  EXPECT_NE(pdf.find("<pdfuaid:part>1</pdfuaid:part>"), std::string::npos);
  EXPECT_EQ(pdf.find("pdfaid:"), std::string::npos);  // Not archival: no PDF/A claim.
  EXPECT_TRUE(Check(report.pdf).problems.empty());
}

// One field of an element line of the checker ("lang", "drawn", "text", "alt"), or "".
std::string FieldOf(const std::string& element, const std::string& name) {
  const size_t at = element.find("\t" + name + "=");
  if (at == std::string::npos) return "";
  const size_t start = at + name.size() + 2;
  return element.substr(start, element.find('\t', start) - start);
}

// Latin data for every report kind, so that every value is in the document's language.
std::vector<Made> LatinReports(const TempDir& dir, const std::string& settings) {
  const std::string fit =
      "Müller,Jürgen,Laborant,Müller & Söhne GmbH,PFT-20417,2024-01-15,2024-06-03,1717430400\n"
      "OSHA CNP,15.0 mmH2O,3M 7502 Halbmaske,Mittel,Elastomer\n"
      "1,Normale Atmung,0.21%,476\n2,Tiefe Atmung mit langsam nach links und dann nach rechts "
      "gedrehtem Kopf,0.28%,357\n"
      "Schäfer,Anna,100,318,0.31%,Pass,Jährliche Prüfung; Brille unter der Maske getragen\n";
  std::vector<Made> made;
  for (const auto& [name, data, sw] :
       {std::tuple<std::string, std::string, std::string>{"ifr", PcFitReportBlock(fit), "-ifr"},
        {"fl", dir.Write("log.csv", ReadFile(kExamples + "fit_test_log.csv")), "-fl"},
        {"cs", dir.Write("cal.csv", ReadFile(kExamples + "calibration.csv")), "-cs"}}) {
    const std::string cfg = dir.Write(name + ".cfg", settings);
    const std::string pdf = dir.File(name + ".pdf");
    made.push_back({name, {"generate_report", data, pdf, sw, "-pc", cfg}, pdf, dir.path()});
  }
  return made;
}

// The report's own words: labels, headings and fixed texts, whole or as a span of a card line.
bool IsReportWords(const std::string& type, const std::string& drawn) {
  if (type == "TH" || type == "H1" || type == "H2" || type == "Figure") return true;
  for (const char* words :
       {"Overall", "Tarsel Pellumet 2 Respirator Fit Test", "Tested by: ", "Using ", " protocol",
        "Overall Fit Factor: ", "Notes: ", "No signature captured"}) {
    if (drawn == words) return true;
  }
  return drawn.rfind("Good Through: ", 0) == 0 || drawn.rfind("Generated ", 0) == 0;
}

TEST_F(TaggedReportsTest, LabelsAreEnglishAndValuesInTheDocumentsLanguage) {
  const std::string settings =
      "Line1=Müller & Söhne GmbH\nLine2=Arbeitsschutz\nLine3=Hafenstraße 12, 20457 Hamburg\n"
      "Logo=" + kExamples + "logo.png\nAccessible=PDF/UA-1\nLanguage=de-DE\n";
  for (const Made& report : LatinReports(dir_, settings)) {
    MakeReport(report);
    const Checked checked = Check(report.pdf);
    ASSERT_TRUE(checked.problems.empty()) << report.name << ": " << checked.problems[0];
    size_t labels = 0;
    size_t values = 0;
    for (size_t i = 0; i < checked.elements.size(); ++i) {
      const std::string& element = checked.elements[i];
      const std::string type = element.substr(2, element.find('\t') - 2);
      const std::string drawn = FieldOf(element, "drawn");
      const bool date_line = i > 0 && checked.elements[i - 1].find(" H1\t") != std::string::npos;
      if (IsReportWords(type, drawn) || date_line) {
        EXPECT_EQ(FieldOf(element, "lang"), "en") << report.name << ": " << element;
        ++labels;
      } else if (!drawn.empty()) {
        EXPECT_EQ(FieldOf(element, "lang"), "de-DE") << report.name << ": " << element;
        ++values;
      }
    }
    EXPECT_GT(labels, 5u) << report.name;
    EXPECT_GT(values, 5u) << report.name;
  }
}

TEST_F(TaggedReportsTest, NamesInAnotherScriptDeclareTheirLanguage) {
  const std::string data =
      "כהן,דוד,Technician,Acme,PFT-1,2024-01-15,2024-06-03,1717430400\n"
      "OSHA CNP,15.0 mmH2O,3M 7502,Medium,Elastomeric\n1,Normal Breathing,0.21%,476\n"
      "Παπαδοπούλου,Ζωή,100,318,0.31%,Pass,\n";
  const Made report = PcReport(dir_, "names", PcFitReportBlock(data), "-ifr");
  MakeReport(report);
  const Checked checked = Check(report.pdf);
  ASSERT_TRUE(checked.problems.empty()) << checked.problems[0];
  size_t hebrew = 0;
  size_t greek = 0;
  for (const std::string& element : checked.elements) {
    // Hebrew is drawn right to left: its elements' whole text is in logical order.
    const std::string whole = FieldOf(element, "text");
    const std::string drawn = whole.empty() ? FieldOf(element, "drawn") : whole;
    const std::string lang = FieldOf(element, "lang");
    if (drawn == "דוד כהן") {
      EXPECT_EQ(lang, "he") << element;
      ++hebrew;
    } else if (drawn == "Ζωή Παπαδοπούλου") {
      EXPECT_EQ(lang, "el") << element;
      ++greek;
    } else if (drawn == "Охрана труда · Υγεία") {  // The letterhead: more Cyrillic than Greek.
      EXPECT_EQ(lang, "und-Cyrl") << element;
    } else if (!drawn.empty()) {
      // Labels and Latin values alike take the document's English.
      EXPECT_EQ(lang, "en-US") << element;
    }
  }
  // Each name under its signature line and on the card (the operator's as a span of "Tested by: ");
  // the line under the title, "Technician דוד כהן", has more Latin letters and stays en-US.
  EXPECT_EQ(hebrew, 2u);
  EXPECT_EQ(greek, 2u);
}

TEST_F(TaggedReportsTest, ASignatureThatDrawsNothingIsNoFigureAndSaysSo) {
  const std::string data = FitReportData(2);
  const std::string first = data.substr(0, data.find('\n'));
  std::string rest = data.substr(data.find('\n') + 1);
  rest.pop_back();
  const struct {
    const char* name;
    std::string subject;
    std::string operator_signature;
  } cases[] = {
      {"zero", "0,0", "0,0"},
      {"pen_lifts", "12\n0,5\n\n", "10,10\n0,0\n20,20\n0,0\n30,30"},  // Lone visible points.
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    const std::string block = "fd:" + first + "\r\n" + rest + "\nppe:Glasses\r\nsig:" + c.subject +
                              "\r\nsig:" + c.operator_signature;
    const Made report = PcReport(dir_, c.name, block, "-ifr");
    MakeReport(report);
    const Checked checked = Check(report.pdf);
    ASSERT_TRUE(checked.problems.empty()) << c.name << ": " << checked.problems[0];
    EXPECT_EQ(FindElement(checked, " Figure\talt=Signature"), std::string::npos) << c.name;
    EXPECT_TRUE(InReadingOrder(StructText(report.pdf),
                               {"No signature captured", "José Müller", "No signature captured",
                                "Ζωή Παπαδοπούλου"}))
        << c.name;
  }
}

// A setting the program does not know is logged, and the report is made with the default:
// ordinary for the switch, en-US for the language.
TEST(TaggedSettings, UnknownValuesAreLoggedAndTheDefaultsMade) {
  const struct {
    const char* name;
    std::string settings;
    std::string logged;
    std::string in_pdf;   // Empty: nothing to find.
    std::string not_in_pdf;
  } cases[] = {
      {"switch", "Line1=Acme\r\nAccessible=PDF/UA-2",
       " Unknown Accessible setting \"PDF/UA-2\" (known: PDF/UA-1): making an ordinary PDF", "",
       "/StructTreeRoot"},
      {"language", "Accessible=PDF/UA-1\r\nLanguage=en_GB", " Unknown Language setting \"en_GB\"",
       "/Lang (en-US)", ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string data = dir.Write("log.csv", FitLogData(1));
    const std::string pdf = dir.File("report.pdf");
    FakeSystem system(dir.path());
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunGenerateReport({"generate_report", data, pdf, "-fl", "-pc",
                                      "Logo=" + kExamples + "logo.png\r\n" + c.settings},
                                     system, out, err),
              0)
        << c.name;
    EXPECT_NE(err.str().find(c.logged), std::string::npos) << c.name << ": " << err.str();
    const std::string written = ReadFile(pdf);
    if (!c.in_pdf.empty()) {
      EXPECT_NE(written.find(c.in_pdf), std::string::npos) << c.name;
    }
    if (!c.not_in_pdf.empty()) {
      EXPECT_EQ(written.find(c.not_in_pdf), std::string::npos) << c.name;
    }
  }
}

}  // namespace
