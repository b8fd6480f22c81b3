// The letterhead's logo through run control: a report needs none, and a logo is known by what its
// file holds, whatever it is called, in every report.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fault_support.h"
#include "support/run_harness.h"
#include "support/sample_data.h"

namespace cli {
namespace {

using fault_testing::ExpectSoundPdf;
using fault_testing::ReadText;
using testing_support::LogLinePattern;
using testing_support::RunOutcome;
using Names = std::vector<std::string>;

const std::string kLogo = GR_SOURCE_DIR "/examples/logo.png";
const std::string kImages = GR_SOURCE_DIR "/tests/pdfwriter/fixtures/images/";
const std::string kNoLogo = "no logo is configured: the report is made without one";

// How many pictures a saved PDF holds.
size_t ImageCount(const std::string& pdf) {
  const std::string bytes = ReadText(pdf);
  size_t count = 0;
  for (size_t at = bytes.find("/Subtype /Image"); at != std::string::npos;
       at = bytes.find("/Subtype /Image", at + 1)) {
    ++count;
  }
  return count;
}

class LogoTest : public testing_support::RunControlTest {
 protected:
  // The three reports' data in PC mode, as "-ifr", "-cs" and "-fl" take them.
  std::vector<std::string> PcRun(const std::string& report, const std::string& settings) {
    const std::string data = report == "-ifr"  ? testing_support::kFitReport + "ppe:Gloves\n"
                             : report == "-cs" ? testing_support::kCalibration
                                               : testing_support::kFitLog;
    // The fit report's signatures beside the data's "\tmp\" folder, as the desktop application
    // keeps them.
    temp_.Write("d\\tmp\\sub_sigs\\data.csv", "200,50\n210,55\n");
    temp_.Write("d\\tmp\\op_sigs\\data.csv", "200,50\n210,55\n");
    return {"gr", temp_.Write("d\\tmp\\data.csv", data), temp_.File("r1"), report, "-pc",
            settings};
  }
  std::string Pdf() const { return temp_.File("r1.pdf"); }
};

// Settings without a "Logo=" line, with an empty one, or no settings at all: every report is made
// without a logo, and one log line says so.
TEST_F(LogoTest, AReportWithoutAConfiguredLogoIsMadeWithoutOne) {
  struct Case {
    std::string name;
    std::string settings;   // The settings argument; "file:" + text: a settings file holding it.
    std::string first_log;  // A log line before the one about the logo; empty: none.
  };
  const std::vector<Case> cases = {
      {"no Logo line", "Line1=Acme Ltd", ""},
      {"an empty Logo line", "file:Line1=Acme Ltd\nLogo=\n", ""},
      {"an empty settings file", "file:", ""},
      {"no settings file", temp_.File("none.cfg"),
       "cannot read the settings file .*none\\.cfg: No such file or directory"},
  };
  for (const std::string report : {"-ifr", "-cs", "-fl"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(report + " " + c.name);
      std::filesystem::remove(Pdf());
      const std::string settings =
          c.settings.starts_with("file:") ? temp_.Write("report.cfg", c.settings.substr(5))
                                          : c.settings;
      RunOutcome outcome = Run(PcRun(report, settings));
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      const std::string first = c.first_log.empty() ? "" : LogLinePattern(c.first_log);
      EXPECT_TRUE(std::regex_match(outcome.err, std::regex(first + LogLinePattern(kNoLogo))))
          << outcome.err;
      ExpectSoundPdf(Pdf());
      EXPECT_EQ(ImageCount(Pdf()), 0u);
    }
  }
}

// On the instrument the fit log takes its logo from the settings too; the calibration summary has
// the instrument's own, which stays required.
TEST_F(LogoTest, OnTheInstrumentOnlyTheSettingsLogoMayBeMissing) {
  temp_.Write("tmp/log.csv", testing_support::kFitLog);
  temp_.Write("tmp/cal.csv", testing_support::kCalibration);
  RunOutcome log = Run({"gr", "log.csv", "r1", "-fl"});
  EXPECT_EQ(log.status, 0) << log.err;
  EXPECT_NE(log.err.find(kNoLogo), std::string::npos) << log.err;
  EXPECT_EQ(testing_support::NoticeEvents(system_), Names{"pdf_done"});

  system_.calls.clear();
  RunOutcome cal = Run({"gr", "cal.csv", "c1", "-cs"});
  EXPECT_EQ(cal.status, -1);
  EXPECT_TRUE(std::regex_search(cal.err, std::regex("Cannot save PDF: open .*/reporting/Logo\\.png: "
                                                    "No such file or directory")))
      << cal.err;
  EXPECT_EQ(testing_support::NoticeEvents(system_), Names{"pdf_fail"});
}

// The PNG, JPEG and GIF signatures decide; the name counts only for a file that is none of them.
TEST_F(LogoTest, ALogoIsKnownByItsContentInEveryReport) {
  struct Case {
    std::string file;
    std::string source;  // The picture the file holds.
  };
  const std::vector<Case> cases = {
      {"photo.png", kImages + "rgb.jpg"},  {"logo.jpg", kLogo},
      {"logo.gif", kLogo},                 {"logo", kImages + "transparent.gif"},
      {"logo.bmp", kImages + "gray.jpg"},  {"LOGO.JPEG", kImages + "interlaced.gif"},
  };
  for (const std::string report : {"-ifr", "-cs", "-fl"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(report + " " + c.file);
      std::filesystem::remove(Pdf());
      const std::string logo = temp_.Write("logos/" + c.file, ReadText(c.source));
      RunOutcome outcome = Run(PcRun(report, "Logo=" + logo));
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_EQ(outcome.err, "");
      ExpectSoundPdf(Pdf());
      EXPECT_GT(ImageCount(Pdf()), 0u);
    }
  }
  // The instrument's own calibration logo is a JPEG under its fixed PNG name.
  temp_.Write("reporting/Logo.png", ReadText(kImages + "rgb.jpg"));
  temp_.Write("tmp/cal.csv", testing_support::kCalibration);
  RunOutcome cal = Run({"gr", "cal.csv", "c1", "-cs"});
  EXPECT_EQ(cal.status, 0) << cal.err;
  ExpectSoundPdf(Root() + "/reporting/PDF/c1.pdf");
}

}  // namespace
}  // namespace cli
