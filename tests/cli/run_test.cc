/*
 * Runs the report program's argument list from start to finish and checks what a caller would see:
 * exit status, printed text, log text, saved PDFs and notices. A test places settings, test data
 * and signatures in a temporary folder, calls Run, then compares the outcome with the exact
 * expected lines. The fake system is shared by the runs of one test: it supplies the clock, the
 * home folder and injected failures, and records reads, writes, folders made and programs called.
 * Because those records add up, loops clear the calls before a run whose notices they compare.
 */
#include "cli/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "cli/log.h"
#include "support/fake_system.h"
#include "support/run_harness.h"
#include "support/sample_data.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using cli_testing::FakeSystem;
using testing_support::kCalibration;
using testing_support::kFitLog;
using testing_support::kFitReport;
using testing_support::TempDir;

// GR_SOURCE_DIR has to expand to a string literal, because the path is joined by literal
// concatenation. The image must exist: a configured logo that cannot be read makes the save fail.
const std::string kLogo = GR_SOURCE_DIR "/examples/logo.png";
// Heads the expected text in every exact comparison of the printed output, so a new version number
// is changed here alone. The second line feed is the blank line before the usage or mode line.
const std::string kVersionLines = "Version: 2.1.13\n\n";

// Embedded layout: header, mask, one step, bottom. PC layout adds the PPE row.
const std::string kFitReportPc = kFitReport + "ppe:Glasses,Ear Plugs\n";
// The record as it is printed between the started and finished lines. Values are joined by single
// spaces without quotes, so "Normal Breathing" looks like two items. The last pair of brackets is
// the PPE list, empty here because kFitReport has no such row.
const std::string kRecordLine =
    "&{[Doe Jane ID7 Acme SN1 2024-01-15 2024-06-03 1717430400] [OSHA CNP 15 3M 8210 M FF] "
    "[Whitaker Sam 100 500 0.20% Pass ] [[1 Normal Breathing 0.20% 500]] []}";

// Starts with a space because it follows "usage: " and the program name directly. The comparison
// is exact, so the tabs matter too: -cs is followed by four of them, the other two switches by
// three.
const std::string kUsage =
    " csv/data pdf -filetype [-pc] [\"configuration\"]\n\n"
    "-switch\t\t\tReport Type\n"
    "-ifr\t\t\tIndividual Fit Report\n"
    "-cs\t\t\t\tCalibration Summary\n"
    "-fl\t\t\t\tFit Log Report\n"
    "Generate PDF Report\n";

using testing_support::LogLinePattern;

// Root() is the folder that temp_ writes into, so a relative name given to temp_.Write and the
// same name after Root() mean one file.
class RunTest : public testing_support::RunControlTest {
 protected:
  using Outcome = testing_support::RunOutcome;

  std::string EmbeddedSettingsPath() const { return Root() + "/reporting/config/report.cfg"; }
  // Keeps its trailing slash: tests append the file name directly, and the recorded folder names
  // are compared with the slash included.
  std::string PdfFolder() const { return Root() + "/reporting/PDF/"; }

  // Settings on the instrument, with a logo that can (or cannot) be placed.
  void WriteEmbeddedSettings(const std::string& logo = kLogo) {
    // The relative path has to stay in step with EmbeddedSettingsPath(), which tests expect to see
    // echoed and read.
    temp_.Write("reporting/config/report.cfg", "Line1=Acme Ltd\nLogo=" + logo + "\n");
  }
  // The test data under the instrument's data folder, and both signatures beside it.
  void WriteEmbeddedData(const std::string& name, const std::string& data) {
    // All three files share one name, because embedded mode finds the signatures by the name of
    // the data file: t1.csv leads to data/Subject_Sigs/t1.csv and data/Operator_Sigs/t1.csv. Two
    // points per signature are enough for a stroke.
    temp_.Write("tmp/" + name, data);
    temp_.Write("data/Subject_Sigs/" + name, "100,50\n110,60\n");
    temp_.Write("data/Operator_Sigs/" + name, "200,50\n210,55\n");
  }
  // Checks the path of the called program before reducing the calls to their event names, so a
  // notice sent through another program fails the test even when its event is right. The inner
  // call must be qualified: this member hides the free function of the same name.
  std::vector<std::string> NoticeEvents() const {
    for (const cli_testing::ProgramCall& call : system_.calls) {
      EXPECT_EQ(call.program, Root() + "/linux-obj/bin/ostrel");
    }
    return testing_support::NoticeEvents(system_);
  }
};

TEST_F(RunTest, WrongArgumentCountsPrintTheUsageAndSendTheFailureNotice) {
  struct Case {
    std::vector<std::string> args;
    std::string name_in_usage;
  };
  // The lists hold 0, 1, 3 and 7 items, while runs elsewhere get past the count with 4, 5 or 6.
  // With no item at all there is no program name to print, so a fixed one stands in. The last list
  // spells the switch "-PC", which does not count as the PC switch, so its failure is still
  // announced.
  const std::vector<Case> cases = {
      {{}, "generate_report"},
      {{"gr"}, "gr"},
      {{"gr", "a", "b"}, "gr"},
      {{"./gr", "a", "b", "-fl", "-PC", "cfg=x", "extra"}, "./gr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    // Without this the second case would see two pdf_fail events, its own and the one before it.
    system_.calls.clear();
    Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.out, kVersionLines + "usage: " + c.name_in_usage + kUsage);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_fail"});
  }
}

TEST_F(RunTest, ArgumentFourChoosesTheMode) {
  // An unknown switch stops each run right after the mode and path lines.
  struct Case {
    std::vector<std::string> args;
    std::string lines_after_version;
    std::vector<std::string> notices;
  };
  const std::string settings = EmbeddedSettingsPath() + "\n";
  // PC mode needs exactly "-pc" at index 4: "-PC" and "pc" both leave the run in embedded mode. PC
  // mode also prints the output path, here r1 turned into r1.pdf, while embedded mode prints just
  // the settings path. No t1.csv exists, yet the log holds no complaint about it, so the switch is
  // checked before the data is read.
  const std::vector<Case> cases = {
      {{"gr", "t1.csv", "r1", "-x"}, "Embedded mode\n" + settings, {"pdf_fail"}},
      {{"gr", "t1.csv", "r1", "-x", "-PC"}, "Embedded mode\n" + settings, {"pdf_fail"}},
      {{"gr", "t1.csv", "r1", "-x", "pc", "cfg"}, "Embedded mode\n" + settings, {"pdf_fail"}},
      {{"gr", "t1.csv", "r1", "-x", "-pc", "Line1=A"}, "PC mode\nLine1=A\nr1.pdf\n", {}},
  };
  // The instrument has no settings file here: that is logged too, and the run goes on to the switch.
  const std::string missing =
      LogLinePattern("cannot read the settings file .*/reporting/config/report.cfg: No such file "
                     "or directory");
  const std::string unknown =
      LogLinePattern("unknown report switch \"-x\": the switch is -ifr, -cs or -fl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    system_.calls.clear();
    Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.out, kVersionLines + c.lines_after_version);
    // An empty notice list marks the PC case. Its settings are given inline as Line1=A, so no
    // settings file is looked for and the switch is the sole complaint. The regex has to match the
    // whole log, which also fixes the order of the two lines.
    const std::string err = c.notices.empty() ? unknown : missing + unknown;
    EXPECT_TRUE(std::regex_match(outcome.err, std::regex(err))) << outcome.err;
    EXPECT_EQ(NoticeEvents(), c.notices);
  }
}

TEST_F(RunTest, ReportSwitchesAreMatchedExactly) {
  // Wrong case, a missing dash, a trailing space, a mere prefix and an empty text: none is
  // trimmed, folded or completed into a valid switch.
  for (const std::string sw : {"-IFR", "ifr", "-cs ", "-f", ""}) {
    system_.calls.clear();
    Outcome outcome = Run({"gr", "t1.csv", "r1", sw, "-pc", "Line1=A"});
    EXPECT_EQ(outcome.status, -1) << sw;
    EXPECT_EQ(outcome.out, kVersionLines + "PC mode\nLine1=A\nr1.pdf\n") << sw;
    EXPECT_TRUE(system_.calls.empty()) << sw;
  }
  // An unknown switch ends the run before the PDF folder is made.
  EXPECT_FALSE(std::filesystem::exists(PdfFolder()));
}

TEST_F(RunTest, EmbeddedFitLogIsSavedUnderThePdfFolderAndAnnounced) {
  WriteEmbeddedSettings();
  WriteEmbeddedData("t1.csv", kFitLog);
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-fl"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, kVersionLines + "Embedded mode\n" + EmbeddedSettingsPath() +
                             "\nFinished Fit Log\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(std::filesystem::is_regular_file(PdfFolder() + "r1.pdf"));
  EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_done"});
  // A single entry shows that the folder is asked for once, through the system.
  EXPECT_EQ(system_.folders_made, std::vector<std::string>{PdfFolder()});
}

TEST_F(RunTest, EmbeddedOutputNameAlwaysGainsPdf) {
  WriteEmbeddedSettings();
  WriteEmbeddedData("t1.csv", kFitLog);
  // Embedded mode appends the extension without looking at the name, so r1.pdf becomes r1.pdf.pdf.
  // PC mode differs: there an exact .pdf ending is kept.
  Outcome outcome = Run({"gr", "t1.csv", "r1.pdf", "-fl"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(PdfFolder() + "r1.pdf.pdf"));
}

TEST_F(RunTest, EmbeddedCalibrationSummaryUsesTheFixedLogo) {
  // The settings name a logo that does not exist: the calibration summary never reads it.
  WriteEmbeddedSettings(Root() + "/missing.png");
  std::filesystem::create_directories(Root() + "/reporting");
  // The calibration summary takes its logo from this fixed place. Had it used the missing one from
  // the settings, the save would fail with status -1, as it does for a fit report.
  std::filesystem::copy_file(kLogo, Root() + "/reporting/Logo.png");
  WriteEmbeddedData("cal.csv", kCalibration);
  Outcome outcome = Run({"gr", "cal.csv", "c1", "-cs"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, kVersionLines + "Embedded mode\n" + EmbeddedSettingsPath() +
                             "\nFinished Calibration Summary\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(PdfFolder() + "c1.pdf"));
  EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_done"});
}

TEST_F(RunTest, EmbeddedFitReportReadsItsFixedFolders) {
  WriteEmbeddedSettings();
  WriteEmbeddedData("t1.csv", kFitReport);
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, kVersionLines + "Embedded mode\n" + EmbeddedSettingsPath() +
                             "\nFit Report Started\n" + kRecordLine +
                             "\nFinished Individual Fit Report\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(PdfFolder() + "r1.pdf"));
  EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_done"});
  EXPECT_EQ(system_.folders_made, std::vector<std::string>{PdfFolder()});
}

TEST_F(RunTest, EveryFileIsReadThroughTheSystemInOrder) {
  WriteEmbeddedSettings();
  WriteEmbeddedData("t1.csv", kFitReport);
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The data comes before the signatures, the subject's before the operator's, and the logo last.
  // The list holds reads made through the system, so a file opened directly would be absent and
  // fail the comparison.
  EXPECT_EQ(system_.files_read,
            (std::vector<std::string>{EmbeddedSettingsPath(), Root() + "/tmp/t1.csv",
                                      Root() + "/data/Subject_Sigs/t1.csv",
                                      Root() + "/data/Operator_Sigs/t1.csv", kLogo}));
}

TEST_F(RunTest, ThePdfIsDatedByTheSystemClock) {
  WriteEmbeddedSettings();
  WriteEmbeddedData("t1.csv", kFitLog);
  system_.now = 1717430400;  // 2024-06-03 16:00:00 UTC
  // An assertion that stops the test, since without a saved PDF there is nothing to search below.
  ASSERT_EQ(Run({"gr", "t1.csv", "r1", "-fl"}).status, 0);
  std::ifstream pdf(PdfFolder() + "r1.pdf", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. Binary mode above keeps the bytes free of line-end translation.
  std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("/CreationDate (D:20240603160000Z)"), std::string::npos);
}

TEST_F(RunTest, TheModeChangesNothingInTheFitLog) {
  WriteEmbeddedSettings();
  WriteEmbeddedData("t1.csv", kFitLog);
  // PC mode does not create the folder of its output path, so it has to be there before the second
  // run.
  std::filesystem::create_directories(Root() + "/out");
  ASSERT_EQ(Run({"gr", "t1.csv", "r1", "-fl"}).status, 0);
  // The second run names by full path the same data and settings that the first one found by
  // itself. The fake clock is not touched in between, so the creation dates agree and the files
  // can be compared byte for byte.
  ASSERT_EQ(Run({"gr", Root() + "/tmp/t1.csv", Root() + "/out/r1", "-fl", "-pc",
                 EmbeddedSettingsPath()})
                .status,
            0);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string embedded = read(PdfFolder() + "r1.pdf");
  // A file that cannot be opened reads as empty text, so two missing PDFs would compare as equal.
  // The check below uses EXPECT_TRUE so that a mismatch does not print both PDFs.
  EXPECT_FALSE(embedded.empty());
  EXPECT_TRUE(embedded == read(Root() + "/out/r1.pdf"));
}

TEST_F(RunTest, EmbeddedInlineBlockCarriesDataAndOneSignature) {
  WriteEmbeddedSettings();
  // CR LF separates the parts of an inline block, while a lone LF separates lines within a part.
  // This block therefore has two parts, the data after "fd:" and one signature after "sig:", which
  // is what embedded mode needs.
  Outcome outcome = Run({"gr", "fd:" + kFitReport + "\r\nsig:100,50\n110,60", "r2", "-ifr"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("Fit Report Started\n" + kRecordLine + "\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file(PdfFolder() + "r2.pdf"));
}

TEST_F(RunTest, InlineBlocksWithTooFewPartsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string mode_line;
    std::string message;
    std::vector<std::string> notices;
  };
  // The second block splits at its two CR LF pairs into "fd:a,b", "c" and "sig:1,2", one short of
  // the four PC mode needs. The refusal comes before the settings are echoed, so the printed text
  // ends at the mode line.
  const std::vector<Case> cases = {
      {{"gr", "fd:" + kFitReport, "r1", "-ifr"}, "Embedded mode\n",
       "inline data block has 1 part, embedded mode needs 2", {"pdf_fail"}},
      {{"gr", "fd:a,b\r\nc\r\nsig:1,2", "r1", "-ifr", "-pc", "Line1=A"}, "PC mode\n",
       "inline data block has 3 parts, PC mode needs 4", {}},
  };
  for (const Case& c : cases) {
    system_.calls.clear();
    Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.out, kVersionLines + c.mode_line);
    EXPECT_TRUE(std::regex_match(outcome.err, std::regex(LogLinePattern(c.message))))
        << outcome.err;
    EXPECT_EQ(NoticeEvents(), c.notices);
  }
}

TEST_F(RunTest, PcFitReportPrintsEveryLineInOrderAndMakesNoFolder) {
  // PC mode derives the signature paths from the data path: in\tmp\t1.csv leads to
  // in\tmp\sub_sigs\t1.csv and in\tmp\op_sigs\t1.csv. The three names must keep this relation and
  // their backslashes.
  std::string data = temp_.Write("in\\tmp\\t1.csv", kFitReportPc);
  temp_.Write("in\\tmp\\sub_sigs\\t1.csv", "200,50\n210,55\n");
  temp_.Write("in\\tmp\\op_sigs\\t1.csv", "200,50\n210,55\n");
  std::string output = temp_.File("out/r1");
  std::filesystem::create_directories(temp_.File("out"));
  Outcome outcome = Run({"gr", data, output, "-ifr", "-pc", "Logo=" + kLogo});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // Differs from kRecordLine in its last list alone, which the PPE row of the PC layout fills.
  // "Ear Plugs" is one item with a space in it.
  const std::string pc_record =
      "&{[Doe Jane ID7 Acme SN1 2024-01-15 2024-06-03 1717430400] [OSHA CNP 15 3M 8210 M FF] "
      "[Whitaker Sam 100 500 0.20% Pass ] [[1 Normal Breathing 0.20% 500]] [Glasses Ear Plugs]}";
  EXPECT_EQ(outcome.out, kVersionLines + "PC mode\nLogo=" + kLogo + "\n" + output +
                             ".pdf\nFit Report Started\n" + pc_record +
                             "\nFinished Individual Fit Report\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(std::filesystem::is_regular_file(output + ".pdf"));
  EXPECT_TRUE(system_.calls.empty());
  // A PC fit report asks for no PDF folder, unlike the other two reports in PC mode and unlike an
  // embedded fit report.
  EXPECT_TRUE(system_.folders_made.empty());
}

TEST_F(RunTest, PcOutputPathKeepsOnlyAnExactPdfExtension) {
  std::string data = temp_.Write("t.csv", kFitLog);
  struct Case {
    std::string arg;
    std::string saved;
  };
  // The ending is compared with case: a.pdf stays, b gains the extension, and c.PDF is not
  // recognised and becomes c.PDF.pdf.
  const std::vector<Case> cases = {
      {temp_.File("a.pdf"), temp_.File("a.pdf")},
      {temp_.File("b"), temp_.File("b.pdf")},
      {temp_.File("c.PDF"), temp_.File("c.PDF.pdf")},
  };
  for (const Case& c : cases) {
    Outcome outcome = Run({"gr", data, c.arg, "-fl", "-pc", "Logo=" + kLogo});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The line feeds on both sides make the whole line count, so a printed a.pdf.pdf would not
    // pass for a.pdf.
    EXPECT_NE(outcome.out.find("\n" + c.saved + "\n"), std::string::npos) << outcome.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(c.saved)) << c.saved;
  }
}

TEST_F(RunTest, PcListReportsStillCreateThePdfFolder) {
  std::string data = temp_.Write("cal.csv", kCalibration);
  Outcome outcome = Run({"gr", data, temp_.File("c1"), "-cs", "-pc", "Logo=" + kLogo});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The embedded PDF folder is requested even though this report is saved elsewhere, at c1.pdf in
  // the temporary folder.
  EXPECT_EQ(system_.folders_made, std::vector<std::string>{PdfFolder()});
  EXPECT_TRUE(std::filesystem::is_directory(PdfFolder()));
  EXPECT_TRUE(system_.calls.empty());
}

TEST_F(RunTest, AFolderThatCannotBeMadeIsLoggedAndTheRunGoesOn) {
  // The fake system refuses to make the folder and gives this text, which is logged unchanged. The
  // report is saved straight into the temporary folder, so the refusal costs nothing and the
  // status stays 0.
  system_.folder_error = "mkdir /reporting: Permission denied";
  std::string data = temp_.Write("log.csv", kFitLog);
  Outcome outcome = Run({"gr", data, temp_.File("l1"), "-fl", "-pc", "Logo=" + kLogo});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(std::regex_match(outcome.err,
                               std::regex(LogLinePattern("mkdir /reporting: Permission denied"))))
      << outcome.err;
  EXPECT_TRUE(outcome.out.ends_with("Finished Fit Log\n"));
}

TEST_F(RunTest, UnreadableDataEndsTheRunWithStatusOneAndTheFailureNotice) {
  struct Case {
    std::string sw;
    std::string printed;
  };
  // The fit report prints its start line and the record before the read error ends the run, and a
  // record that was never filled prints as <nil>. The other two reports print nothing before they
  // stop.
  const std::vector<Case> cases = {
      {"-ifr", "Fit Report Started\n<nil>\n"},
      {"-cs", ""},
      {"-fl", ""},
  };
  // With readable settings in place, the log holds the data error and nothing about settings.
  WriteEmbeddedSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sw);
    system_.calls.clear();
    Outcome outcome = Run({"gr", "missing.csv", "r1", c.sw});
    // Data that cannot be read gives 1, while usage, switch, inline block and save failures give
    // -1. A caller can tell them apart by this.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out,
              kVersionLines + "Embedded mode\n" + EmbeddedSettingsPath() + "\n" + c.printed);
    EXPECT_TRUE(std::regex_match(
        outcome.err, std::regex(LogLinePattern(".*" + Root() + "/tmp/missing\\.csv.*"))))
        << outcome.err;
    EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_fail"});
    // Reading comes before folder making, so a failed read leaves no request behind.
    EXPECT_TRUE(system_.folders_made.empty());
  }
}

TEST_F(RunTest, AFailedSaveLogsAndSendsOnlyTheFailureNotice) {
  // A logo that is configured but missing fails the save. Having no logo configured is different:
  // that report is made without one and ends with status 0.
  WriteEmbeddedSettings(Root() + "/no-such-logo.png");
  WriteEmbeddedData("t1.csv", kFitReport);
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, -1);
  EXPECT_TRUE(std::regex_match(outcome.err, std::regex(LogLinePattern("Cannot save PDF: .+"))))
      << outcome.err;
  // The finished line is printed after a successful save, so its absence shows that the run
  // stopped there.
  EXPECT_EQ(outcome.out.find("Finished"), std::string::npos);
  EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_fail"});
  EXPECT_FALSE(std::filesystem::exists(PdfFolder() + "r1.pdf"));
}

TEST_F(RunTest, AFailedWriteThroughTheSystemFailsTheSaveWithTheNotice) {
  WriteEmbeddedSettings(kLogo);
  WriteEmbeddedData("t1.csv", kFitReport);
  system_.write_error = "write /reporting/PDF/r1.pdf: No space left on device";
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, -1);
  EXPECT_TRUE(std::regex_match(
      outcome.err, std::regex(LogLinePattern("Cannot save PDF: write /reporting/PDF/r1.pdf: No "
                                             "space left on device"))))
      << outcome.err;
  // The attempt is recorded although the write fails, which shows that the error came from writing
  // this file and that there was no second try.
  EXPECT_EQ(system_.files_written, std::vector<std::string>{PdfFolder() + "r1.pdf"});
  EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_fail"});
}

TEST_F(RunTest, AFailedSaveInPcModeSendsNoNotice) {
  std::string data = temp_.Write("log.csv", kFitLog);
  // The folder no-folder is never made, so the file cannot be written. The data and the logo are
  // good, which leaves the output path as the cause.
  Outcome outcome = Run({"gr", data, temp_.File("no-folder/l1"), "-fl", "-pc", "Logo=" + kLogo});
  EXPECT_EQ(outcome.status, -1);
  EXPECT_TRUE(std::regex_match(outcome.err, std::regex(LogLinePattern("Cannot save PDF: .+"))))
      << outcome.err;
  EXPECT_TRUE(system_.calls.empty());
}

TEST_F(RunTest, ANoticeFailureIsPrintedAndChangesNothing) {
  // A text other than the default result stands for a failed notice program. It is printed before
  // the finished line, so the notice goes out after the save and before that line, and the report
  // still counts as made.
  system_.program_result = "exit status 3";
  WriteEmbeddedSettings();
  WriteEmbeddedData("t1.csv", kFitLog);
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-fl"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(outcome.out.ends_with("exit status 3\nFinished Fit Log\n")) << outcome.out;
}

// PC mode with five arguments looks in the user's folder; its path is written with backslashes.
class UserFolderSettingsTest : public RunTest {
 protected:
  // The slash comes from the home folder the tests set, the backslashes from the fixed part joined
  // to it, on whatever platform the test runs. The echoed path is compared as text, so the
  // separators must not be unified.
  std::string SettingsFile() const {
    return Root() + "/home\\Documents\\Tarsel\\Quorvane\\Reports\\config\\report.cfg";
  }
  // Leaves out the sixth argument, the settings, which is what starts the search in the user's
  // folders. Set system_.home and system_.documents before the call. Repeated calls save to the
  // same l1.pdf.
  Outcome RunFitLog() {
    std::string data = temp_.Write("log.csv", kFitLog);
    return Run({"gr", data, temp_.File("l1"), "-fl", "-pc"});
  }
};

TEST_F(UserFolderSettingsTest, ReadsTheSettingsFileUnderTheHomeFolder) {
  system_.home = Root() + "/home";
  temp_.Write("home\\Documents\\Tarsel\\Quorvane\\Reports\\config\\report.cfg",
              "Line1=Acme\nLogo=" + kLogo + "\n");
  Outcome outcome = RunFitLog();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, kVersionLines + "PC mode\n" + SettingsFile() + "\n" + temp_.File("l1") +
                             ".pdf\nFinished Fit Log\n");
}

TEST_F(UserFolderSettingsTest, AMissingOrEmptyFileIsAnnounced) {
  system_.home = Root() + "/home";
  // The order matters: the file is absent on the first pass and written empty on the second.
  // Reversed, the second pass would find the empty file and the missing case would go untested.
  for (bool empty_file : {false, true}) {
    if (empty_file) temp_.Write("home\\Documents\\Tarsel\\Quorvane\\Reports\\config\\report.cfg", "");
    Outcome outcome = RunFitLog();
    // Without settings the report has no logo.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, kVersionLines + "PC mode\n" + SettingsFile() +
                               "\nConfig File Empty or Missing\n" + temp_.File("l1") +
                               ".pdf\nFinished Fit Log\n");
  }
}

TEST_F(UserFolderSettingsTest, NoHomeFolderCountsAsAMissingFile) {
  Outcome outcome = RunFitLog();
  EXPECT_EQ(outcome.status, 0);
  // With no home folder there is no path to name, so the settings line is left out altogether and
  // the message follows the mode line.
  EXPECT_EQ(outcome.out, kVersionLines + "PC mode\nConfig File Empty or Missing\n" +
                             temp_.File("l1") + ".pdf\nFinished Fit Log\n");
}

// The Documents folder the system keeps elsewhere (a redirected one on Windows) serves when the
// home folder's Documents holds no settings file; the settings line names the file read.
TEST_F(UserFolderSettingsTest, TheSystemsDocumentsFolderServesWhenTheHomeFolderHasNoSettings) {
  const std::string kUnder = "\\Tarsel\\Quorvane\\Reports\\config\\report.cfg";
  struct Case {
    const char* name;
    bool home, home_file, documents_file;
    const char* read;  // "home", "documents" or "" for none.
  };
  const Case cases[] = {
      {"home's file first", true, true, true, "home"},
      {"documents when home has none", true, false, true, "documents"},
      {"documents without a home folder", false, false, true, "documents"},
      {"home's path named when neither has one", true, false, false, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A number per case gives it its own folders, such as home1 and docs1, so a settings file
    // written for an earlier case cannot be found by a later one.
    const std::string tag = std::to_string(++n);
    system_.home = c.home ? std::optional<std::string>(Root() + "/home" + tag) : std::nullopt;
    system_.documents = Root() + "/docs" + tag;
    const std::string home_file = "home" + tag + "\\Documents" + kUnder;
    const std::string documents_file = "docs" + tag + kUnder;
    if (c.home_file) temp_.Write(home_file, "Line1=Home\nLogo=" + kLogo + "\n");
    if (c.documents_file) temp_.Write(documents_file, "Line1=Documents\nLogo=" + kLogo + "\n");
    Outcome outcome = RunFitLog();
    const std::string read = c.read;
    // The documents path is named just when its file was read. In the last case nothing is read,
    // so the text falls back to the path under home4, and the missing message follows it.
    const std::string named = Root() + "/" + (read == "documents" ? documents_file : home_file);
    const std::string missing = read.empty() ? "Config File Empty or Missing\n" : "";
    EXPECT_EQ(outcome.status, 0) << c.name << outcome.err;
    EXPECT_EQ(outcome.out, kVersionLines + "PC mode\n" + named + "\n" + missing + temp_.File("l1") +
                               ".pdf\nFinished Fit Log\n")
        << c.name;
  }
}

TEST_F(RunTest, OtherSettingsSourcesAreQuietWhenEmpty) {
  std::string data = temp_.Write("log.csv", kFitLog);
  // A settings path given as an argument is echoed even when no such file exists, but the "Config
  // File Empty or Missing" line belongs to the search in the user's folders. Quiet means the
  // printed text: the log still reports the failed read.
  Outcome pc = Run({"gr", data, temp_.File("l1"), "-fl", "-pc", temp_.File("none.cfg")});
  EXPECT_EQ(pc.out, kVersionLines + "PC mode\n" + temp_.File("none.cfg") + "\n" +
                        temp_.File("l1") + ".pdf\nFinished Fit Log\n");
  WriteEmbeddedData("log.csv", kFitLog);
  Outcome embedded = Run({"gr", "log.csv", "l1", "-fl"});
  EXPECT_EQ(embedded.out,
            kVersionLines + "Embedded mode\n" + EmbeddedSettingsPath() + "\nFinished Fit Log\n");
}

TEST_F(RunTest, AnUnreadableSettingsFileIsLoggedWithItsNameAndTheReasonAndTheRunGoesOn) {
  std::string data = temp_.Write("log.csv", kFitLog);
  struct Case {
    std::string settings;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {temp_.File("none.cfg"), "No such file or directory"},
      {temp_.path(), "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Outcome outcome = Run({"gr", data, temp_.File("l1"), "-fl", "-pc", c.settings});
    // The run goes on: with no settings the report has no logo.
    EXPECT_EQ(outcome.status, 0);
    // Two log lines are expected in this order: the failed read, then its consequence, that no
    // logo is configured.
    EXPECT_TRUE(std::regex_match(
        outcome.err, std::regex(LogLinePattern("cannot read the settings file " + c.settings +
                                               ": " + c.reason) +
                                LogLinePattern("no logo is configured: the report is made without one"))))
        << outcome.err;
  }
}

TEST_F(RunTest, AnUnknownSwitchIsLoggedWithTheThreeValidOnes) {
  std::string data = temp_.Write("log.csv", kFitLog);
  Outcome outcome = Run({"gr", data, temp_.File("l1"), "-log", "-pc", "Line1=A"});
  EXPECT_EQ(outcome.status, -1);
  EXPECT_TRUE(std::regex_match(
      outcome.err,
      std::regex(LogLinePattern("unknown report switch \"-log\": the switch is -ifr, -cs or -fl"))))
      << outcome.err;
}

TEST_F(RunTest, PcSettingsFileArgumentIsRead) {
  std::string data = temp_.Write("log.csv", kFitLog);
  // The line ends in CR LF. If the CR stayed on the value, the logo's path would name no file and
  // the save would fail, so status 0 shows that it is removed.
  std::string settings = temp_.Write("my.cfg", "Logo=" + kLogo + "\r\n");
  Outcome outcome = Run({"gr", data, temp_.File("l1"), "-fl", "-pc", settings});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, kVersionLines + "PC mode\n" + settings + "\n" + temp_.File("l1") +
                             ".pdf\nFinished Fit Log\n");
}

// With neither of the user's settings folders holding a settings file, the log names every place
// looked in, not only the first.
TEST_F(UserFolderSettingsTest, WithNoSettingsFileAnywhereTheLogNamesEveryPlaceTried) {
  system_.home = Root() + "/home";
  system_.documents = Root() + "/docs";
  Outcome outcome = RunFitLog();
  EXPECT_EQ(outcome.status, 0);
  const std::string documents_file = Root() + "/docs\\Tarsel\\Quorvane\\Reports\\config\\report.cfg";
  // A search within the log rather than a match of all of it, because the line about the missing
  // logo is logged too. The home path leads and the documents path follows in brackets.
  EXPECT_NE(outcome.err.find("cannot read the settings file " + SettingsFile() +
                             ": No such file or directory (nor is there one at " +
                             documents_file + ")"),
            std::string::npos)
      << outcome.err;
}

// A list that holds "-pc" is a PC's, whatever its count: the instrument's notice program is never
// run for it. The Windows program never runs it at all.
TEST_F(RunTest, AnArgumentListHoldingThePcSwitchNeverRunsTheNoticeProgram) {
  // The lists hold 8, 3, 6 and 5 items. The first is a settings path with spaces that arrived as
  // three arguments. In the third, "-pc" is at index 5, so the run is in embedded mode by its
  // argument 4 and would otherwise announce its failure: the notice depends on the whole list, the
  // mode on one position.
  const std::vector<std::vector<std::string>> pc_lists = {
      {"gr", "D:\\data\\cal.csv", "D:\\out\\uq", "-cs", "-pc", "D:\\My", "Reports", "2024\\x.cfg"},
      {"gr", "a", "-pc"},
      {"gr", "t1.csv", "r1", "-x", "x", "-pc"},
      {"gr", "t1.csv", "r1", "-x", "-pc"},
  };
  for (const std::vector<std::string>& args : pc_lists) {
    SCOPED_TRACE(args.size());
    system_.calls.clear();
    Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_TRUE(system_.calls.empty());
  }
  // Without "-pc" the instrument hears of the failure, except from the Windows program.
  system_.calls.clear();
  Run({"gr", "t1.csv", "r1", "-x"});
#if defined(_WIN32)
  EXPECT_TRUE(system_.calls.empty());
#else
  EXPECT_EQ(NoticeEvents(), std::vector<std::string>{"pdf_fail"});
#endif
}

// A signature file read whole that draws nothing (most often the wrong file, such as the test data
// itself) is logged; the report is still made.
TEST_F(RunTest, ASignatureThatDrawsNothingIsLogged) {
  std::string data = temp_.Write("d\\tmp\\fit.csv", kFitReportPc);
  temp_.Write("d\\tmp\\sub_sigs\\fit.csv", "x,y\n0,0\n5,5\n0,0\n");  // One point: no stroke.
  temp_.Write("d\\tmp\\op_sigs\\fit.csv", "200,50\n210,55\n");
  Outcome outcome = Run({"gr", data, temp_.File("r1"), "-ifr", "-pc", "Line1=A"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(std::regex_search(
      outcome.err, std::regex(LogLinePattern("the subject's signature in .*sub_sigs.fit\\.csv "
                                             "holds no points to draw: its signature line stays "
                                             "blank"))))
      << outcome.err;
  // The operator's file has two points and so draws a stroke; the log must blame the subject's
  // file alone.
  EXPECT_EQ(outcome.err.find("operator's signature"), std::string::npos) << outcome.err;
  // Without a "tmp" folder the data path itself is read as each signature: it draws nothing.
  std::string no_tmp = temp_.Write("f\\fit.csv", kFitReportPc);
  Outcome data_as_signature = Run({"gr", no_tmp, temp_.File("r3"), "-ifr", "-pc", "Line1=A"});
  EXPECT_EQ(data_as_signature.status, 0);
  EXPECT_NE(data_as_signature.err.find("the operator's signature in " + no_tmp + " holds no points"),
            std::string::npos)
      << data_as_signature.err;
  // An unreadable signature stays quiet, as before.
  system_.calls.clear();
  // No signature files are written beside this one, so both reads fail, and that leaves no line
  // about a signature in the log.
  std::string other = temp_.Write("e\\tmp\\fit.csv", kFitReportPc);
  Outcome unreadable = Run({"gr", other, temp_.File("r2"), "-ifr", "-pc", "Line1=A"});
  EXPECT_EQ(unreadable.status, 0);
  EXPECT_EQ(unreadable.err.find("signature"), std::string::npos) << unreadable.err;
}

// A data path with a comma, or a settings path with "=", that names no file is taken as inline
// text; when it looks like a path, the log says so.
TEST_F(RunTest, InlineTextThatLooksLikeAPathIsLoggedAsTakenInline) {
  struct Case {
    std::string data;
    std::string settings;
    std::string logged;  // Empty: no such line.
  };
  const std::string log = temp_.Write("log.csv", kFitLog);
  // A drive letter, a double backslash or a leading slash makes the text look like a path.
  // Line1=Acme and a,b,c have the "=" or the commas of inline text but no such start, and D:\x,y
  // followed by a line break is not taken for a path despite its drive letter.
  const std::vector<Case> cases = {
      {"D:\\My Reports, 2024\\log.csv", "Line1=A", "no file \"D:\\My Reports, 2024\\log.csv\" "
                                                   "exists: the argument is taken as inline test data"},
      {"\\\\server\\a,b.csv", "Line1=A", "no file \"\\\\server\\a,b.csv\" exists"},
      {log, "C:/cfg/a=b.cfg", "no file \"C:/cfg/a=b.cfg\" exists: the argument is taken as inline "
                              "settings"},
      {log, "/etc/x=y.cfg", "no file \"/etc/x=y.cfg\" exists"},
      {log, "Line1=Acme", ""},
      {"a,b,c", "Line1=A", ""},
      {"D:\\x,y\nz", "Line1=A", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data + " " + c.settings);
    Outcome outcome = Run({"gr", c.data, temp_.File("l1"), "-fl", "-pc", c.settings});
    if (c.logged.empty()) {
      EXPECT_EQ(outcome.err.find("no file"), std::string::npos) << outcome.err;
    } else {
      EXPECT_NE(outcome.err.find(c.logged), std::string::npos) << outcome.err;
    }
  }
}

}  // namespace
}  // namespace cli
