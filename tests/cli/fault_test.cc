// Faults and bad input, driven through run control in-process with the fixed folders under a
// temporary root. Every failed run must give a clear message and its exit status, write no PDF,
// leave an earlier PDF byte for byte as it was, leave no temporary file beside it and send at most
// one notice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <new>
#include <regex>
#include <sstream>
#include <thread>

#include "allocation_fault.h"
#include "cli/run.h"
#include "support/fake_system.h"
#include "support/run_harness.h"
#include "fault_support.h"
#include "support/sample_data.h"
#include "support/temp_dir.h"

namespace cli {
namespace {

using cli_testing::FakeSystem;
using fault_testing::ExpectSoundPdf;
using fault_testing::FolderEntries;
using fault_testing::kEarlierPdf;
using fault_testing::ReadText;
using testing_support::kCalibration;
using testing_support::kFitLog;
using testing_support::kFitReport;
using testing_support::TempDir;
using Names = std::vector<std::string>;

const std::string kLogo = GR_SOURCE_DIR "/examples/logo.png";
const std::string kImages = GR_SOURCE_DIR "/tests/pdfwriter/fixtures/images/";


bool IsRoot() { return ::geteuid() == 0; }

bool MatchesLogLine(const std::string& err, const std::string& message_pattern) {
  return std::regex_match(err, std::regex(testing_support::LogLinePattern(message_pattern)));
}

std::string Escaped(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// Puts the 32-bit big-endian `value` into `bytes` at `at`.
void PutBigEndian32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A sound PNG header (with its checksum) that claims `width` x `height` pixels.
std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = ReadText(kImages + "rgb8.png");
  PutBigEndian32(png, 16, width);
  PutBigEndian32(png, 20, height);
  const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
  PutBigEndian32(png, 29, static_cast<uint32_t>(crc32(0, chunk, 17)));
  return png;
}

// The baseline JPEG fixture with its frame header claiming `width` x `height` pixels.
std::string JpegClaiming(uint16_t width, uint16_t height) {
  std::string jpeg = ReadText(kImages + "rgb.jpg");
  size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

// The GIF fixture with its logical screen claiming `width` x `height` pixels.
std::string GifClaiming(uint16_t width, uint16_t height) {
  std::string gif = ReadText(kImages + "opaque.gif");
  gif[6] = static_cast<char>(width & 0xFF);
  gif[7] = static_cast<char>(width >> 8);
  gif[8] = static_cast<char>(height & 0xFF);
  gif[9] = static_cast<char>(height >> 8);
  return gif;
}

using Outcome = testing_support::RunOutcome;

// PC-mode outputs go to `out/` in the test's root.
class FaultTest : public testing_support::RunControlTest {
 protected:
  FaultTest() { std::filesystem::create_directories(OutFolder()); }

  static Outcome RunWith(System& system, const std::vector<std::string>& args) {
    return testing_support::RunReport(system, args);
  }

  std::string OutFolder() const { return temp_.File("out"); }
  std::string PdfFolder() const { return Root() + "/reporting/PDF"; }

  // The instrument's settings, its logo for the calibration summary, and test data in /tmp/.
  void SetUpInstrument(const std::string& logo = kLogo) {
    temp_.Write("reporting/config/report.cfg", "Line1=Acme Ltd\nLogo=" + logo + "\n");
    std::filesystem::copy_file(kLogo, Root() + "/reporting/Logo.png",
                               std::filesystem::copy_options::overwrite_existing);
    temp_.Write("tmp/log.csv", kFitLog);
    temp_.Write("tmp/cal.csv", kCalibration);
    temp_.Write("tmp/t1.csv", kFitReport);
  }
  std::vector<std::string> Notices() const { return testing_support::NoticeEvents(system_); }
  // A PC-mode fit log from good data with the given settings into `output`.
  Outcome RunPcFitLog(const std::string& output, const std::string& settings = "Logo=" + kLogo) {
    return Run({"gr", temp_.Write("log.csv", kFitLog), output, "-fl", "-pc", settings});
  }
};

// A failed save: status -1, the one log line, nothing finished.
void ExpectFailedSave(const Outcome& outcome, const std::string& message_pattern) {
  EXPECT_EQ(outcome.status, -1);
  EXPECT_TRUE(MatchesLogLine(outcome.err, "Cannot save PDF: " + message_pattern)) << outcome.err;
  EXPECT_EQ(outcome.out.find("Finished"), std::string::npos) << outcome.out;
}

TEST_F(FaultTest, UnusableOutputLocationsFailTheSaveAndKeepWhatWasThere) {
  struct Case {
    std::string name;
    std::string in_the_way;       // Under out/: a file of earlier bytes that stands in the way.
    std::string output;           // Under out/, without ".pdf".
    std::string message_pattern;  // After "Cannot save PDF: ".
    Names entries;                // What out/ holds afterwards.
  };
  const std::string out = OutFolder();
  const std::vector<Case> cases = {
      {"the output folder is missing", "", "missing/l1",
       "open " + Escaped(out) + "/missing/l1\\.pdf: No such file or directory", {}},
      {"a file stands in place of the folder", "blocker", "blocker/l1",
       "open .*/blocker/l1\\.pdf: Not a directory", {"blocker"}},
      {"the output path is a folder", "l1.pdf/kept.txt", "l1",
       "rename " + Escaped(out) + "/l1\\.pdf: Is a directory", {"l1.pdf"}},
      {"the output name is longer than a folder entry may be", "", std::string(252, 'r'),
       "rename .*/r{252}\\.pdf: File name too long", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    if (!c.in_the_way.empty()) temp_.Write("out/" + c.in_the_way, kEarlierPdf);
    ExpectFailedSave(RunPcFitLog(out + "/" + c.output), c.message_pattern);
    EXPECT_EQ(FolderEntries(out), c.entries);
    if (!c.in_the_way.empty()) {
      EXPECT_EQ(ReadText(out + "/" + c.in_the_way), kEarlierPdf);
    }
  }
  EXPECT_TRUE(system_.calls.empty());
}

TEST_F(FaultTest, LogosThatCannotBePlacedFailTheSaveAndKeepTheEarlierPdf) {
  struct Case {
    std::string name;
    std::string file;   // Under logos/; empty: no file at all.
    std::string bytes;  // The file's bytes; "/": the file is a folder.
    std::string message_pattern;
  };
  const std::string logo = ReadText(kLogo);
  const std::string jpeg = ReadText(kImages + "rgb.jpg");
  const std::vector<Case> cases = {
      {"missing", "", "", "open .*/logos/none\\.png: No such file or directory"},
      {"a folder", "folder.png", "/", "read .*/logos/folder\\.png: Is a directory"},
      {"empty", "empty.png", "", "png: file is empty"},
      {"truncated", "cut.png", logo.substr(0, logo.size() / 2), "png: .+"},
      // The content names the decoder, whose reason then says what is wrong.
      {"half a JPEG named .png", "photo.png", jpeg.substr(0, jpeg.size() / 2), "jpeg: .+"},
      {"half a PNG named .gif", "logo.gif", logo.substr(0, logo.size() / 2), "png: .+"},
      // A file that is no known picture is taken by its name.
      {"text named .png", "notes.png", "Line1=Acme\n", "png: not a PNG file"},
      {"text named .jpg", "notes.jpg", "Line1=Acme\n", "jpeg: .+"},
      {"text without extension", "logo", "Line1=Acme\n",
       "image file has no extension and no type was specified: .*/logos/logo"},
      {"text of an unknown type", "logo.bmp", "BM\x36\x00", "unsupported image type: bmp"},
      {"a PNG of 100000 x 100000 pixels", "huge.png", PngClaiming(100000, 100000),
       "png: image too large: 100000x100000 pixels"},
      {"a PNG one row over the limit", "over.png", PngClaiming(10000, 5001),
       "png: image too large: 10000x5001 pixels"},
      {"a JPEG of 60000 x 60000 pixels", "huge.jpg", JpegClaiming(60000, 60000),
       "jpeg: image too large: 60000x60000 pixels"},
      {"a GIF of 65535 x 65535 pixels", "huge.gif", GifClaiming(65535, 65535),
       "gif: image too large: 65535x65535 pixels"},
  };
  const std::string pdf = OutFolder() + "/l1.pdf";
  temp_.Write("out/l1.pdf", kEarlierPdf);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = temp_.File("logos/" + (c.file.empty() ? "none.png" : c.file));
    if (c.bytes == "/") {
      std::filesystem::create_directories(path);
    } else if (!c.file.empty()) {
      temp_.Write("logos/" + c.file, c.bytes);
    }
    ExpectFailedSave(RunPcFitLog(OutFolder() + "/l1", "Logo=" + path), c.message_pattern);
    EXPECT_EQ(ReadText(pdf), kEarlierPdf);
    EXPECT_EQ(FolderEntries(OutFolder()), Names{"l1.pdf"});
  }
}

TEST_F(FaultTest, EmbeddedSaveFaultsSendOnlyTheFailureNoticeAndKeepTheEarlierPdf) {
  struct Case {
    std::string name;
    std::string logo;             // Settings' logo path under the root.
    std::string in_the_way;       // Under the root: where the earlier bytes lie.
    std::string message_pattern;  // Of the line "Cannot save PDF: ...".
    std::string folder_error;     // A log line of the folder's creation before it, if any.
  };
  const std::vector<Case> cases = {
      {"the logo is missing", "/no-logo.png", "reporting/PDF/r1.pdf",
       "open .*/no-logo\\.png: No such file or directory", ""},
      {"the PDF folder is a file", "", "reporting/PDF",
       "open .*/reporting/PDF/r1\\.pdf: Not a directory", "mkdir .*/reporting/PDF: Not a directory"},
      {"the PDF is a folder", "", "reporting/PDF/r1.pdf/kept.txt",
       "rename .*/reporting/PDF/r1\\.pdf: Is a directory", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Root() + "/reporting");
    SetUpInstrument(c.logo.empty() ? kLogo : Root() + c.logo);
    temp_.Write(c.in_the_way, kEarlierPdf);
    const Names before = FolderEntries(Root() + "/reporting");
    for (const std::string report : {"-ifr", "-fl"}) {
      system_.calls.clear();
      Outcome outcome = Run({"gr", report == "-ifr" ? "t1.csv" : "log.csv", "r1", report});
      EXPECT_EQ(outcome.status, -1);
      std::string pattern = "Cannot save PDF: " + c.message_pattern;
      if (!c.folder_error.empty()) {
        pattern = c.folder_error + "\n" + R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )" + pattern;
      }
      EXPECT_TRUE(MatchesLogLine(outcome.err, pattern)) << outcome.err;
      EXPECT_EQ(Notices(), Names{"pdf_fail"});
    }
    EXPECT_EQ(FolderEntries(Root() + "/reporting"), before);
    EXPECT_EQ(ReadText(temp_.File(c.in_the_way)), kEarlierPdf);
    if (std::filesystem::is_directory(PdfFolder())) {
      EXPECT_EQ(FolderEntries(PdfFolder()), Names{"r1.pdf"});
    }
  }
}

// The disk filling during the save, injected by a file size limit that the save runs into part way
// through its writing. The run happens in a child process so that the limit binds nothing else.
TEST_F(FaultTest, ADiskFillingDuringTheSaveKeepsTheEarlierPdf) {
  SetUpInstrument();
  temp_.Write("reporting/PDF/r1.pdf", kEarlierPdf);
  const std::string results = temp_.File("child");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t original = limit.rlim_cur;
    limit.rlim_cur = 4096;  // Room for the start of the PDF only (its logo alone is larger).
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Outcome outcome = Run({"gr", "log.csv", "r1", "-fl"});
    limit.rlim_cur = original;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    temp_.Write("child/out", outcome.out);
    temp_.Write("child/err", outcome.err);
    temp_.Write("child/notices", ::testing::PrintToString(Notices()));
    ::_exit(outcome.status & 0xFF);
  }
  int wait_status = 0;
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  ASSERT_TRUE(WIFEXITED(wait_status));
  EXPECT_EQ(WEXITSTATUS(wait_status), 255);
  EXPECT_TRUE(MatchesLogLine(ReadText(results + "/err"),
                             "Cannot save PDF: write .*/reporting/PDF/r1\\.pdf: File too large"))
      << ReadText(results + "/err");
  EXPECT_EQ(ReadText(results + "/notices"), ::testing::PrintToString(Names{"pdf_fail"}));
  EXPECT_EQ(ReadText(results + "/out").find("Finished"), std::string::npos);
  EXPECT_EQ(ReadText(PdfFolder() + "/r1.pdf"), kEarlierPdf);
  EXPECT_EQ(FolderEntries(PdfFolder()), Names{"r1.pdf"});
}

TEST_F(FaultTest, AFolderThatCannotBeWrittenFailsTheSave) {
  // Root may write anywhere; the read-only mount of the end-to-end fault tests covers it there.
  if (IsRoot()) GTEST_SKIP() << "permissions do not bind root";
  temp_.Write("out/l1.pdf", kEarlierPdf);
  ASSERT_EQ(::chmod(OutFolder().c_str(), 0555), 0);
  Outcome outcome = RunPcFitLog(OutFolder() + "/l1");
  ::chmod(OutFolder().c_str(), 0755);
  ExpectFailedSave(outcome, "open .*/out/l1\\.pdf: Permission denied");
  EXPECT_EQ(ReadText(OutFolder() + "/l1.pdf"), kEarlierPdf);
  EXPECT_EQ(FolderEntries(OutFolder()), Names{"l1.pdf"});
}

TEST_F(FaultTest, AnOutputNameOfTheLongestLengthIsSaved) {
  // 251 bytes and ".pdf" make the longest name a folder entry may have.
  const std::string output = OutFolder() + "/" + std::string(251, 'r');
  Outcome outcome = RunPcFitLog(output);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  ExpectSoundPdf(output + ".pdf");
  EXPECT_EQ(FolderEntries(OutFolder()), Names{std::string(251, 'r') + ".pdf"});
}

// On the instrument the front end learns of it through the failure notice; the status stays 1.
TEST_F(FaultTest, TestDataThatCannotBeUsedEndsTheRunWithStatusOneAndTheFailureNotice) {
  struct Case {
    std::string name;
    std::string report;
    std::string data;             // Empty with a name ending in "/": a folder.
    std::string message_pattern;  // Of the fatal log line.
  };
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + i / 13) & 0xFF));
  std::vector<Case> cases = {
      {"the data path is a folder", "-fl", "/", "read .*/tmp/data: Is a directory"},
      {"an empty file for the fit report", "-ifr", "",
       "the fit report needs at least 3 rows, the data has 0"},
      {"binary noise", "-fl", noise, "line \\d+ has \\d+ fields?, the report needs at least 9"},
      {"binary noise for the fit report", "-ifr", noise + "\n" + noise + "\n" + noise,
       "line \\d+ has \\d+ fields?, the report needs at least \\d+"},
      {"a 12-column table for the fit log's 9", "-cs", kFitLog,
       "line 1 has 9 fields, the report needs at least 12"},
  };
  if (!IsRoot()) cases.push_back({"unreadable", "-fl", "x", "open .*/tmp/data: Permission denied"});
  SetUpInstrument();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Root() + "/tmp/data");
    if (c.data == "/") {
      std::filesystem::create_directories(Root() + "/tmp/data");
    } else {
      temp_.Write("tmp/data", c.data);
    }
    if (c.name == "unreadable") ::chmod((Root() + "/tmp/data").c_str(), 0);
    system_.calls.clear();
    Outcome outcome = Run({"gr", "data", "r1", c.report});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(MatchesLogLine(outcome.err, c.message_pattern)) << outcome.err;
    EXPECT_EQ(Notices(), Names{"pdf_fail"});
    EXPECT_FALSE(std::filesystem::exists(PdfFolder()));
  }
  // A PC has no front end to tell.
  system_.calls.clear();
  Outcome outcome = Run({"gr", Root() + "/tmp/data", OutFolder() + "/r1", "-cs", "-pc", "Logo=" + kLogo});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(Notices(), Names{});
}

// Bytes that are no character in any encoding (Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// undefined; lone UTF-8 continuation and lead bytes; NUL), PDF string delimiters and the page-count
// marker, in the test data, a signature and the letterhead: every report draws them and saves a
// sound PDF.
TEST_F(FaultTest, FieldsOfArbitraryBytesAreDrawnIntoASoundPdf) {
  const std::string bytes = std::string("\x81\x8D\x8F\x90\x9D ( ) \\ {nb} \xC3 \xA9 \xFF\xFE") +
                            std::string(1, '\0') + "%%EOF endstream";
  auto row = [&](size_t fields) {
    std::string line;
    for (size_t i = 0; i < fields; ++i) line += (i ? "," : "") + bytes;
    return line + "\n";
  };
  struct Case {
    std::string report;
    std::string data;
  };
  const std::vector<Case> cases = {
      {"-fl", row(9) + row(9) + row(12)},
      {"-cs", row(12) + row(12) + row(14)},
      {"-ifr", row(8) + row(5) + row(4) + row(7)},
  };
  SetUpInstrument();
  temp_.Write("reporting/config/report.cfg",
              "Line1=" + bytes + "\nLine2=" + bytes + bytes + "\nLogo=" + kLogo + "\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    temp_.Write("tmp/data", c.data);
    temp_.Write("data/Subject_Sigs/data", bytes + "\n1," + bytes + "\n");
    system_.calls.clear();
    Outcome outcome = Run({"gr", "data", "r1", c.report});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Notices(), Names{"pdf_done"});
    ExpectSoundPdf(PdfFolder() + "/r1.pdf");
  }
}

TEST_F(FaultTest, EmptyListDataMakesAReportWithoutRows) {
  SetUpInstrument();
  for (const std::string report : {"-fl", "-cs"}) {
    SCOPED_TRACE(report);
    temp_.Write("tmp/empty.csv", " \n\n");
    system_.calls.clear();
    Outcome outcome = Run({"gr", "empty.csv", "e1", report});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Notices(), Names{"pdf_done"});
    ExpectSoundPdf(PdfFolder() + "/e1.pdf");
  }
}

TEST_F(FaultTest, UnusableSignaturesLeaveTheirLinesEmpty) {
  SetUpInstrument();
  temp_.Write("data/Operator_Sigs/t1.csv", "no points at all\n\n\xFF\xFE,\x81\n1e999,5\nnan,inf\n");
  // No subject signature file: a folder of that name stands in its place.
  std::filesystem::create_directories(Root() + "/data/Subject_Sigs/t1.csv");
  Outcome outcome = Run({"gr", "t1.csv", "r1", "-ifr"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The folder is refused with a log line; the file of unreadable points is read, draws nothing
  // and says so.
  const std::string expected =
      testing_support::LogLinePattern("read " + Escaped(Root()) +
                                      "/data/Subject_Sigs/t1\\.csv: Is a directory") +
      testing_support::LogLinePattern("the operator's signature in " + Escaped(Root()) +
                                      "/data/Operator_Sigs/t1\\.csv holds no points to draw: its "
                                      "signature line stays blank");
  EXPECT_TRUE(std::regex_match(outcome.err, std::regex(expected))) << outcome.err;
  EXPECT_EQ(Notices(), Names{"pdf_done"});
  ExpectSoundPdf(PdfFolder() + "/r1.pdf");
}

// Settings past a limit lose the lines from there on (here the logo line, which the report then
// goes without); the reason is logged.
TEST_F(FaultTest, SettingsLinesAreReadUpToTheirLimit) {
  // The logo line comes after a long first line: it is read only when the first line is accepted.
  struct Case {
    size_t first_line_bytes;  // Before the LF.
    std::string reason;       // Why the logo line was not read; empty: it was.
  };
  const size_t kLogoLine = std::string("Logo=").size() + kLogo.size() + 1;
  const std::vector<Case> cases = {
      {65535, ""},
      {65536, "line 1 is longer than 65535 bytes"},
      {10'000'000, "file too large: " + std::to_string(10'000'001 + kLogoLine) +
                       " bytes, the limit is 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line_bytes);
    std::string line1 = "Line1=";
    while (line1.size() < c.first_line_bytes) line1 += "Acme ";
    line1.resize(c.first_line_bytes);
    std::string settings = temp_.Write("report.cfg", line1 + "\nLogo=" + kLogo + "\n");
    std::filesystem::remove_all(OutFolder() + "/l1.pdf");
    Outcome outcome = RunPcFitLog(OutFolder() + "/l1", settings);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    ExpectSoundPdf(OutFolder() + "/l1.pdf");
    if (c.reason.empty()) {
      EXPECT_EQ(outcome.err, "");
      continue;
    }
    EXPECT_TRUE(std::regex_match(
        outcome.err,
        std::regex(testing_support::LogLinePattern("cannot read the settings file " +
                                                   Escaped(settings) + ": " + c.reason) +
                   testing_support::LogLinePattern(
                       "no logo is configured: the report is made without one"))))
        << outcome.err;
  }
}

// The signalling program, run for real: whatever it does, the run prints one line at most and keeps
// its exit status, and the program runs once.
TEST_F(FaultTest, ANoticeProgramThatFailsChangesNothingButOneLine) {
  struct Case {
    std::string name;
    std::string script;  // Empty: no program.
    mode_t mode;
    std::string line;    // Printed before the finish message; empty for none.
    int runs;            // How often the program ran.
  };
  const std::string record = "echo run >> \"" + temp_.File("runs") + "\"\n";
  const std::vector<Case> cases = {
      {"missing", "", 0, "start .*/linux-obj/bin/ostrel: No such file or directory", 0},
      {"not executable", "#!/bin/sh\n" + record, 0644,
       "start .*/linux-obj/bin/ostrel: Permission denied", 0},
      {"a folder", "/", 0755, "start .*/linux-obj/bin/ostrel: Permission denied", 0},
      {"failing", "#!/bin/sh\n" + record + "exit 3\n", 0755, "exit status 3", 1},
      {"killed by a signal", "#!/bin/sh\n" + record + "kill -KILL $$\n", 0755,
       "signal: killed by signal 9", 1},
      {"killed by a broken pipe, whose signal this process ignores",
       "#!/bin/sh\n" + record + "kill -PIPE $$\n", 0755, "signal: killed by signal 13", 1},
      {"writing to its outputs", "#!/bin/sh\n" + record + "echo out; echo err >&2; cat\n", 0755,
       "", 1},
  };
  std::unique_ptr<System> real = MakeRealSystem(Root());
  const std::string program = Root() + "/linux-obj/bin/ostrel";
  SetUpInstrument();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(program);
    std::filesystem::remove(temp_.File("runs"));
    if (c.script == "/") {
      std::filesystem::create_directories(program);
    } else if (!c.script.empty()) {
      temp_.Write("linux-obj/bin/ostrel", c.script);
      ::chmod(program.c_str(), c.mode);
    }
    for (int status : {0, -1}) {
      // The second run is refused for its switch: the failure notice goes the same way.
      std::filesystem::remove(temp_.File("runs"));
      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      Outcome outcome = status == 0 ? RunWith(*real, {"gr", "log.csv", "n1", "-fl"})
                                    : RunWith(*real, {"gr", "t1.csv", "n1", "-x"});
      const std::string leaked =
          ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(outcome.status, status);
      EXPECT_EQ(leaked, "");
      const std::string finish = status == 0 ? "Finished Fit Log\n" : "";
      const std::string tail = c.line.empty() ? finish : c.line + "\n" + finish;
      EXPECT_TRUE(std::regex_search(outcome.out, std::regex("report\\.cfg\n" + tail + "$")))
          << outcome.out;
      EXPECT_EQ(ReadText(temp_.File("runs")), c.runs ? "run\n" : "");
    }
  }
}

// Memory running out arrives as an exception from whatever allocation meets it; here the machine
// seam raises it once the report is drawn, just before the folder is made and the PDF saved.
class MemoryExhaustingSystem : public FakeSystem {
 public:
  using FakeSystem::FakeSystem;
  base::Status MakeFolders(const std::string&) override { throw std::bad_alloc(); }
};

TEST_F(FaultTest, RunningOutOfMemoryFailsTheRunClearlyWithOneFailureNotice) {
  SetUpInstrument();
  temp_.Write("reporting/PDF/r1.pdf", kEarlierPdf);
  MemoryExhaustingSystem system(Root());
  for (const std::string report : {"-fl", "-cs"}) {
    SCOPED_TRACE(report);
    system.calls.clear();
    Outcome outcome = RunWith(system, {"gr", report == "-fl" ? "log.csv" : "cal.csv", "r1", report});
    EXPECT_EQ(outcome.status, -1);
    EXPECT_TRUE(MatchesLogLine(outcome.err, "Cannot make PDF: out of memory")) << outcome.err;
    EXPECT_EQ(outcome.out.find("Finished"), std::string::npos);
    ASSERT_EQ(system.calls.size(), 1u);
    EXPECT_EQ(system.calls[0].args.back(), "pdf_fail");
    EXPECT_EQ(ReadText(PdfFolder() + "/r1.pdf"), kEarlierPdf);
    EXPECT_EQ(FolderEntries(PdfFolder()), Names{"r1.pdf"});
  }
}

// A PC user's output path that is a symbolic link stays one: the PDF replaces the file it leads to,
// atomically in that file's folder, and leaves no temporary file in either folder.
TEST_F(FaultTest, APcOutputPathThatIsALinkStaysALink) {
  namespace fs = std::filesystem;
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> links;  // Under the root: link, its target.
    std::string target;                                      // Under the root: where the PDF goes.
    bool target_existed;
  };
  const std::vector<Case> cases = {
      {"relative, to another folder", {{"out/r1.pdf", "../kept/r1.pdf"}}, "kept/r1.pdf", true},
      {"absolute", {{"out/r1.pdf", Root() + "/kept/report.pdf"}}, "kept/report.pdf", true},
      {"a chain of two", {{"out/r1.pdf", "r1-link.pdf"}, {"out/r1-link.pdf", "../kept/r1.pdf"}},
       "kept/r1.pdf", true},
      {"to a file not there yet", {{"out/r1.pdf", "../kept/new.pdf"}}, "kept/new.pdf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(OutFolder());
    fs::remove_all(temp_.File("kept"));
    fs::create_directories(OutFolder());
    fs::create_directories(temp_.File("kept"));
    if (c.target_existed) temp_.Write(c.target, kEarlierPdf);
    for (const auto& [link, target] : c.links) fs::create_symlink(target, temp_.File(link));
    Outcome outcome = RunPcFitLog(OutFolder() + "/r1");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(temp_.File(link))) << link;
      EXPECT_EQ(fs::read_symlink(temp_.File(link)).string(), target);
    }
    ExpectSoundPdf(temp_.File(c.target));
    Names kept = {fs::path(c.target).filename().string()};
    EXPECT_EQ(FolderEntries(temp_.File("kept")), kept);
    EXPECT_EQ(FolderEntries(OutFolder()).size(), c.links.size());
  }
}

// A PC user's output path whose links never end (a loop) is refused: saving over it would put a
// file in place of the link. The links stay as they were and nothing else is written.
TEST_F(FaultTest, APcOutputPathWhoseLinksLoopIsRefused) {
  namespace fs = std::filesystem;
  const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
      {{"out/r1.pdf", "r1.pdf"}},
      {{"out/r1.pdf", "r1-link.pdf"}, {"out/r1-link.pdf", Root() + "/out/r1.pdf"}},
  };
  for (const auto& links : cases) {
    SCOPED_TRACE(links.size());
    fs::remove_all(OutFolder());
    fs::create_directories(OutFolder());
    for (const auto& [link, target] : links) fs::create_symlink(target, temp_.File(link));
    Outcome outcome = RunPcFitLog(OutFolder() + "/r1");
    ExpectFailedSave(outcome, "open " + Escaped(OutFolder() + "/r1.pdf") +
                                  ": Too many levels of symbolic links");
    for (const auto& [link, target] : links) {
      EXPECT_TRUE(fs::is_symlink(temp_.File(link))) << link;
      EXPECT_EQ(fs::read_symlink(temp_.File(link)).string(), target);
    }
    EXPECT_EQ(FolderEntries(OutFolder()).size(), links.size());
  }
}

// Memory running out on the thread that compresses closed pages ends the run as on the drawing
// thread: the message, status -1, the failure notice, and the earlier PDF kept.
TEST_F(FaultTest, RunningOutOfMemoryOnTheCompressingThreadFailsTheRunTheSameWay) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: pages are compressed on the drawing thread";
  SetUpInstrument();
  std::string rows = kFitLog;
  for (int i = 0; i < 400; ++i) rows += "2024-04-02,08:30,Doe J.,3M 7502,OSHA CNP,Med,218,Whitaker Sam,Pass\n";
  temp_.Write("tmp/long.csv", rows);
  temp_.Write("reporting/PDF/r1.pdf", kEarlierPdf);
  allocation_fault::FailOffThisThread();
  Outcome outcome = Run({"gr", "long.csv", "r1", "-fl"});
  allocation_fault::Disarm();
  EXPECT_EQ(outcome.status, -1);
  EXPECT_TRUE(MatchesLogLine(outcome.err, "Cannot make PDF: out of memory")) << outcome.err;
  EXPECT_EQ(outcome.out.find("Finished"), std::string::npos);
  EXPECT_EQ(Notices(), Names{"pdf_fail"});
  EXPECT_EQ(ReadText(PdfFolder() + "/r1.pdf"), kEarlierPdf);
  EXPECT_EQ(FolderEntries(PdfFolder()), Names{"r1.pdf"});
}

// Inputs at the size limits: they work, in time and memory in proportion to their size.
TEST_F(FaultTest, ALineOfOneHundredMegabytesIsDrawn) {
  SetUpInstrument();
  std::string data = kFitLog;
  data += "2024-04-02,08:30,Doe J.,3M 7502,OSHA CNP,Med,218,Whitaker Sam,";
  data.append(100'000'000, 'x');
  data.push_back('\n');
  temp_.Write("tmp/huge.csv", data);
  data.clear();
  data.shrink_to_fit();
  Outcome outcome = Run({"gr", "huge.csv", "h1", "-fl"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Notices(), Names{"pdf_done"});
  EXPECT_EQ(ReadText(PdfFolder() + "/h1.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(FaultTest, SignaturesOfAMillionPointsAreDrawn) {
  SetUpInstrument();
  std::string points;
  points.reserve(12'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    points += std::to_string(1 + i % 400) + "," + std::to_string(20 + (i * 37) % 60) + "\n";
  }
  temp_.Write("data/Subject_Sigs/t1.csv", points);
  temp_.Write("data/Operator_Sigs/t1.csv", points);
  points.clear();
  points.shrink_to_fit();
  Outcome outcome = Run({"gr", "t1.csv", "s1", "-ifr"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Notices(), Names{"pdf_done"});
  EXPECT_EQ(ReadText(PdfFolder() + "/s1.pdf").rfind("%PDF-", 0), 0u);
}

}  // namespace
}  // namespace cli
