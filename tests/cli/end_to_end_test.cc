// Runs the built generate_report binary: PC mode on the example files, and embedded mode inside a
// private mount namespace whose root is a temporary folder, so the instrument's fixed folders exist
// only there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::Finished;
using testing_support::TempDir;

const std::string kBinary = GR_BINARY_DIR "/generate_report";
const std::string kExamples = GR_SOURCE_DIR "/examples";

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs `argv` in `cwd` with standard input on the null device and both outputs captured in `temp`.
Finished RunProcess(const std::vector<std::string>& argv, const std::string& cwd,
                    const TempDir& temp) {
  return testing_support::RunAndCapture(argv, temp.path(), cwd);
}

std::string FileStart(const std::string& path, size_t bytes) {
  return ReadText(path).substr(0, bytes);
}

TEST(EndToEndTest, WrongArgumentCountExitsWith255AfterTheUsage) {
  TempDir temp;
  Finished run = RunProcess({kBinary, "only-one"}, temp.path(), temp);
  EXPECT_EQ(run.status, 255);
  const std::string usage_start = "Version: 2.1.13\n\nusage: " + kBinary + " csv/data pdf";
  EXPECT_EQ(run.out.rfind(usage_start, 0), 0u) << run.out;
  // The notice runs after the usage is on the pipe; on a machine without the signalling program
  // its failure line comes last.
  if (!std::filesystem::exists("/linux-obj/bin/ostrel")) {
    EXPECT_TRUE(run.out.ends_with(
        "Generate PDF Report\nstart /linux-obj/bin/ostrel: No such file or directory\n"))
        << run.out;
  }
  EXPECT_EQ(run.err, "");
}

// The fit report of the examples, with both signatures carried in an inline block.
TEST(EndToEndTest, PcFitReportFromTheExamples) {
  TempDir temp;
  std::string data = ReadText(kExamples + "/fit_report.csv");
  size_t first_line_end = data.find('\n');
  std::string block = "fd:" + data.substr(0, first_line_end) + "\r\n" +
                      data.substr(first_line_end + 1) + "\r\nsig:" +
                      ReadText(kExamples + "/subject_signature.txt") + "\r\nsig:" +
                      ReadText(kExamples + "/operator_signature.txt");
  const std::string output = temp.File("fit_report");
  Finished run = RunProcess(
      {kBinary, block, output, "-ifr", "-pc", "examples/report.cfg"}, GR_SOURCE_DIR, temp);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::regex_match(
      run.out, std::regex("Version: 2\\.1\\.13\n\nPC mode\nexamples/report\\.cfg\n" + output +
                          "\\.pdf\nFit Report Started\n&\\{\\[Doe Jane Lab Technician [^\n]*"
                          "\\[Safety Glasses Ear Plugs\\]\\}\nFinished Individual Fit Report\n")))
      << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FileStart(output + ".pdf", 5), "%PDF-");
}

TEST(EndToEndTest, PcFitReportWithAMissingDataFileExitsWithOne) {
  TempDir temp;
  Finished run = RunProcess({kBinary, temp.File("none.csv"), temp.File("r"), "-ifr", "-pc",
                             kExamples + "/report.cfg"},
                            GR_SOURCE_DIR, temp);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.ends_with("Fit Report Started\n<nil>\n")) << run.out;
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} .*none\.csv.*\n)")))
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(temp.File("r.pdf")));
}

// A root folder for a chroot inside a private mount namespace: the system folders are bound in
// from the machine, everything the instrument owns (/tmp, /data, /reporting, /linux-obj) is a
// plain folder of the test's own. The mounts vanish with the namespace.
class EmbeddedEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0 || std::system("unshare -m --propagation private true 2>/dev/null") != 0) {
      GTEST_SKIP() << "private mount namespaces are not permitted here";
    }
    root_ = temp_.File("root");
    std::filesystem::create_directories(root_ + "/tmp");
    temp_.Write("enter.sh", kEnterScript);
    temp_.Write("root/linux-obj/bin/ostrel",
                "#!/bin/sh\necho \"$@\" >> /reporting/notices\necho noise\n");
    ::chmod(temp_.File("root/linux-obj/bin/ostrel").c_str(), 0755);
  }

  // The bound folders are mounted only inside the namespace, which ends with the program; should one
  // ever show outside, stop before removing the temporary folder would reach into the machine's own.
  void TearDown() override {
    if (root_.empty()) return;
    for (const char* folder : {"usr", "bin", "sbin", "lib", "lib32", "lib64", "etc", "dev", "build"}) {
      std::filesystem::path path = std::filesystem::path(root_) / folder;
      if (!std::filesystem::is_symlink(path) && std::filesystem::is_directory(path) &&
          !std::filesystem::is_empty(path)) {
        std::fprintf(stderr, "%s is still mounted; leaving %s in place\n", path.c_str(),
                     temp_.path().c_str());
        std::abort();
      }
    }
  }

  // Runs generate_report with `args` inside the namespace, with / at the test's root folder.
  Finished RunInside(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/unshare", "-m", "--propagation", "private",
                                     "/bin/sh", temp_.File("enter.sh"), root_, GR_BINARY_DIR};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, temp_.path(), temp_);
  }

  std::string InRoot(const std::string& path) const { return root_ + path; }
  // Calibration data in /tmp/cal.csv, the instrument's settings and its logo.
  void WriteCalibrationRun() {
    Write("/reporting/config/report.cfg", "Line1=Acme Ltd\n");
    Write("/tmp/cal.csv", ReadText(kExamples + "/calibration.csv"));
    Write("/reporting/Logo.png", ReadText(kExamples + "/logo.png"));
  }
  void Write(const std::string& path, const std::string& bytes) { temp_.Write("root" + path, bytes); }

  static constexpr const char* kEnterScript = R"sh(set -e
root=$1; bin=$2; shift 2
for d in usr bin sbin lib lib32 lib64 etc dev; do
  if [ -L "/$d" ]; then ln -s "$(readlink "/$d")" "$root/$d"
  elif [ -d "/$d" ]; then mkdir -p "$root/$d"; mount --bind "/$d" "$root/$d"
  fi
done
mkdir -p "$root/build"
mount --bind "$bin" "$root/build"
exec chroot "$root" /build/generate_report "$@"
)sh";

  TempDir temp_;
  std::string root_;
};

TEST_F(EmbeddedEndToEndTest, FitReportFromTheFixedFoldersSendsTheDoneNotice) {
  Write("/tmp/t1.csv",
        "Doe,Jane,ID7,Acme,SN1,2024-01-15,2024-06-03,1717430400\n"
        "OSHA CNP,15,3M 8210,M,FF\n"
        "1,Normal Breathing,0.20%,500\n"
        "Whitaker,Sam,100,500,0.20%,Pass,\n");
  Write("/data/Subject_Sigs/t1.csv", ReadText(kExamples + "/subject_signature.txt"));
  Write("/data/Operator_Sigs/t1.csv", ReadText(kExamples + "/operator_signature.txt"));
  Write("/reporting/config/report.cfg", "Line1=Acme Ltd\nLogo=/reporting/logo.png\n");
  std::filesystem::copy_file(kExamples + "/logo.png", InRoot("/reporting/logo.png"));

  Finished run = RunInside({"t1.csv", "r1", "-ifr"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Version: 2.1.13\n\nEmbedded mode\n/reporting/config/report.cfg\nFit Report Started\n"
            "&{[Doe Jane ID7 Acme SN1 2024-01-15 2024-06-03 1717430400] [OSHA CNP 15 3M 8210 M FF] "
            "[Whitaker Sam 100 500 0.20% Pass ] [[1 Normal Breathing 0.20% 500]] []}\n"
            "Finished Individual Fit Report\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FileStart(InRoot("/reporting/PDF/r1.pdf"), 5), "%PDF-");
  EXPECT_EQ(ReadText(InRoot("/reporting/notices")), "Keltro_frontend no_target pdf_done\n");
}

TEST_F(EmbeddedEndToEndTest, AFailedSaveSendsTheFailureNoticeAndExitsWith255) {
  Write("/tmp/cal.csv", ReadText(kExamples + "/calibration.csv"));
  // No /reporting/Logo.png: the calibration summary cannot place its logo.
  Finished run = RunInside({"cal.csv", "c1", "-cs"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "Version: 2.1.13\n\nEmbedded mode\n/reporting/config/report.cfg\n");
  // There is no settings file either: that is logged first, and the run goes on.
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} cannot read the settings file )"
                          R"(/reporting/config/report.cfg: No such file or directory\n)"
                          R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} Cannot save PDF: .+\n)")))
      << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(InRoot("/reporting/PDF")));
  EXPECT_FALSE(std::filesystem::exists(InRoot("/reporting/PDF/c1.pdf")));
  EXPECT_EQ(ReadText(InRoot("/reporting/notices")), "Keltro_frontend no_target pdf_fail\n");
}

TEST_F(EmbeddedEndToEndTest, PcListReportCreatesThePdfFolderButSendsNoNotice) {
  Write("/work/log.csv", ReadText(kExamples + "/fit_test_log.csv"));
  std::filesystem::copy_file(kExamples + "/logo.png", InRoot("/work/logo.png"));
  Finished run =
      RunInside({"/work/log.csv", "/work/log", "-fl", "-pc", "Line1=Acme\r\nLogo=/work/logo.png"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Version: 2.1.13\n\nPC mode\nLine1=Acme\r\nLogo=/work/logo.png\n/work/log.pdf\n"
            "Finished Fit Log\n");
  EXPECT_EQ(FileStart(InRoot("/work/log.pdf"), 5), "%PDF-");
  EXPECT_TRUE(std::filesystem::is_directory(InRoot("/reporting/PDF")));
  EXPECT_FALSE(std::filesystem::exists(InRoot("/reporting/notices")));
}

// Inputs handled safely on the fixed folders: a name that would leave the PDF folder writes
// nothing, a FIFO as test data is refused at once, a device as the logo is never read, and a sound
// run's PDF gets the mode a new file gets. Each starts from calibration data and the instrument's
// logo.
bool MatchesLogLine(const std::string& err, const std::string& pattern) {
  return std::regex_match(err,
                          std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )" + pattern + "\n"));
}

// (The empty name is refused the same way; run control's in-process tests cover it.)
TEST_F(EmbeddedEndToEndTest, AnOutputNameLeavingThePdfFolderWritesNothing) {
  WriteCalibrationRun();
  Finished run = RunInside({"cal.csv", "../r1", "-cs"});
  EXPECT_EQ(run.status, 255) << run.err;
  EXPECT_TRUE(MatchesLogLine(run.err, R"(output name "\.\./r1" refused: it holds a "\.\." component)"))
      << run.err;
  EXPECT_EQ(ReadText(InRoot("/reporting/notices")), "Keltro_frontend no_target pdf_fail\n");
  EXPECT_FALSE(std::filesystem::exists(InRoot("/reporting/r1.pdf")));
  EXPECT_FALSE(std::filesystem::exists(InRoot("/reporting/PDF")));
}

// Unusable data ends the run with status 1, and the front end hears of it through the failure notice.
TEST_F(EmbeddedEndToEndTest, AFifoAsDataIsRefusedAtOnce) {
  WriteCalibrationRun();
  ASSERT_EQ(::mkfifo(InRoot("/tmp/t1.csv").c_str(), 0600), 0);
  Finished run = RunInside({"t1.csv", "r1", "-fl"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(MatchesLogLine(run.err, R"(read /tmp/t1\.csv: not a regular file \(a named pipe\))"))
      << run.err;
  EXPECT_EQ(ReadText(InRoot("/reporting/notices")), "Keltro_frontend no_target pdf_fail\n");
}

TEST_F(EmbeddedEndToEndTest, ADeviceAsLogoFailsTheSaveUnread) {
  WriteCalibrationRun();
  std::filesystem::remove(InRoot("/reporting/Logo.png"));
  std::filesystem::create_symlink("/dev/zero", InRoot("/reporting/Logo.png"));
  Finished run = RunInside({"cal.csv", "c1", "-cs"});
  EXPECT_EQ(run.status, 255) << run.err;
  EXPECT_TRUE(MatchesLogLine(
      run.err, R"(Cannot save PDF: read /reporting/Logo\.png: not a regular file \(a character device\))"))
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(InRoot("/reporting/PDF/c1.pdf")));
}

TEST_F(EmbeddedEndToEndTest, ASoundRunSavesWithTheModeOfANewFile) {
  WriteCalibrationRun();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  Finished run = RunInside({"cal.csv", "c1", "-cs"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FileStart(InRoot("/reporting/PDF/c1.pdf"), 5), "%PDF-");
  struct stat info {};
  ASSERT_EQ(::stat(InRoot("/reporting/PDF/c1.pdf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
