// Memory running out at any point of a run, on the drawing thread or on the thread that compresses
// closed pages, in every report kind and output mode: the run ends with the one out-of-memory
// message, status -1 and the failure notice, and keeps the earlier PDF; or, where the failed
// allocation was one the run can do without, it saves a complete PDF. It never aborts.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "allocation_fault.h"
#include "cli/run.h"
#include "fault_support.h"
#include "support/run_harness.h"
#include "support/sample_data.h"

namespace cli {
namespace {

using allocation_fault::Threads;
using fault_testing::FolderEntries;
using fault_testing::kEarlierPdf;
using fault_testing::ReadText;
using Names = std::vector<std::string>;
using Outcome = testing_support::RunOutcome;

const std::string kLogo = GR_SOURCE_DIR "/examples/logo.png";

// Points of a run at which memory runs out, out of `allocations`: the first few, then spread
// evenly over the rest, so that every stage of the run (reading, drawing, tagging, object streams,
// saving) meets one.
std::vector<long> FailurePoints(long allocations, long spread) {
  std::vector<long> points;
  for (long nth = 1; nth <= std::min(allocations, 4L); ++nth) points.push_back(nth);
  if (allocations <= 4) return points;
  for (long step = 1; step <= spread; ++step) {
    const long nth = 4 + (allocations - 4) * step / spread;
    if (nth > points.back()) points.push_back(nth);
  }
  return points;
}

struct Report {
  std::string name;
  std::string data;    // Under tmp/.
  std::string report;  // The switch.
};
struct Mode {
  std::string name;
  std::string settings;  // Lines of the instrument's settings file.
};

class MemoryFaultTest : public testing_support::RunControlTest,
                        public ::testing::WithParamInterface<std::tuple<Report, Mode>> {
 protected:
  void SetUp() override {
    const Mode& mode = std::get<1>(GetParam());
    temp_.Write("reporting/config/report.cfg",
                "Line1=Acme Ltd\nLogo=" + kLogo + "\n" + mode.settings);
    std::filesystem::create_directories(Root() + "/reporting");
    std::filesystem::copy_file(kLogo, Root() + "/reporting/Logo.png");
    // Long enough for several pages, so that the worker compresses some and object streams fill.
    std::string log = testing_support::kFitLog;
    std::string calibration = testing_support::kCalibration;
    for (int i = 0; i < 400; ++i) {
      log += "2024-04-02,08:30,Doe J.,3M 7502,OSHA CNP,Med," + std::to_string(100 + i) +
             ",Whitaker Sam,Pass\n";
      calibration += "2024-05-14,LO-1,S/N " + std::to_string(4000 + i) +
                     ",0.019,0.075,0.299,0.673,1.197,1.870,2.922,4.208,28.6\n";
    }
    temp_.Write("tmp/log.csv", log);
    temp_.Write("tmp/cal.csv", calibration);
    temp_.Write("tmp/t1.csv", testing_support::kFitReport);
    temp_.Write("data/Subject_Sigs/t1.csv", "10,10\n20,30\n\n40,20\n50,40\n");
    temp_.Write("data/Operator_Sigs/t1.csv", "5,5\n25,35\n");
  }

  // One in-process run on the instrument, with memory running out at the `nth` allocation on
  // `threads` (none when `nth` is 0). Only run control's own allocations are counted.
  Outcome RunFailingAt(long nth, Threads threads) {
    const Report& report = std::get<0>(GetParam());
    const std::vector<std::string> args = {"gr", report.data, "r1", report.report};
    system_.calls.clear();
    temp_.Write("reporting/PDF/r1.pdf", kEarlierPdf);
    std::ostringstream out;
    std::ostringstream err;
    if (nth > 0) allocation_fault::FailNth(nth, threads);
    const int status = RunGenerateReport(args, system_, out, err);
    allocation_fault::Disarm();
    return Outcome{status, out.str(), err.str()};
  }

  long AllocationsOfARun(Threads threads) {
    allocation_fault::Count(threads);
    const Outcome outcome = RunFailingAt(0, threads);
    const long allocations = allocation_fault::Counted();
    allocation_fault::Disarm();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return allocations;
  }

  std::string PdfFolder() const { return Root() + "/reporting/PDF"; }

  // A run ends with a complete PDF and the done notice, or with the one message, the failure
  // notice and the earlier PDF as it was.
  void ExpectSavedOrFailedClearly(const Outcome& outcome) {
    const std::vector<std::string> notices = testing_support::NoticeEvents(system_);
    if (outcome.status == 0) {
      const std::string pdf = ReadText(PdfFolder() + "/r1.pdf");
      EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
      EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
      EXPECT_EQ(notices, Names{"pdf_done"});
      return;
    }
    EXPECT_EQ(outcome.status, -1);
    EXPECT_TRUE(std::regex_search(
        outcome.err, std::regex(testing_support::LogLinePattern("Cannot make PDF: out of memory") +
                                "$")))
        << outcome.err;
    EXPECT_EQ(outcome.err.find("Cannot save PDF"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out.find("Finished"), std::string::npos) << outcome.out;
    EXPECT_EQ(notices, Names{"pdf_fail"});
    EXPECT_EQ(ReadText(PdfFolder() + "/r1.pdf"), kEarlierPdf);
    EXPECT_EQ(FolderEntries(PdfFolder()), Names{"r1.pdf"});
  }
};

TEST_P(MemoryFaultTest, MemoryRunningOutOnTheDrawingThreadAnywhereEndsTheRunClearly) {
  const long allocations = AllocationsOfARun(Threads::kThisOne);
  ASSERT_GT(allocations, 100);
  int failed_runs = 0;
  for (long nth : FailurePoints(allocations, 80)) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " of " + std::to_string(allocations));
    const Outcome outcome = RunFailingAt(nth, Threads::kThisOne);
    ExpectSavedOrFailedClearly(outcome);
    failed_runs += outcome.status != 0;
  }
  // Almost every allocation of a run is one it cannot do without.
  EXPECT_GT(failed_runs, 60);
}

TEST_P(MemoryFaultTest, MemoryRunningOutOnTheCompressingThreadAnywhereEndsTheRunClearly) {
  if (std::thread::hardware_concurrency() < 2) {
    GTEST_SKIP() << "one core: pages are compressed on the drawing thread";
  }
  const long allocations = AllocationsOfARun(Threads::kOthers);
  // A report whose pages all stay open until the save starts no worker.
  if (std::get<0>(GetParam()).report != "-ifr") {
    ASSERT_GT(allocations, 0);
  }
  for (long nth : FailurePoints(allocations, 12)) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " of " + std::to_string(allocations));
    const Outcome outcome = RunFailingAt(nth, Threads::kOthers);
    ExpectSavedOrFailedClearly(outcome);
    // The worker compresses whichever pages it is given; a failure it met always ends the run.
    if (allocation_fault::Failed()) {
      EXPECT_EQ(outcome.status, -1);
    }
  }
}

const Report kReports[] = {
    {"FitReport", "t1.csv", "-ifr"},
    {"CalibrationSummary", "cal.csv", "-cs"},
    {"FitTestLog", "log.csv", "-fl"},
};
const Mode kModes[] = {
    {"Ordinary", ""},
    {"Tagged", "Accessible=PDF/UA-1\n"},
    {"ArchivalAndTagged", "Archive=PDF/A-1b\nAccessible=PDF/UA-1\n"},
};

INSTANTIATE_TEST_SUITE_P(
    EveryReportAndMode, MemoryFaultTest,
    ::testing::Combine(::testing::ValuesIn(kReports), ::testing::ValuesIn(kModes)),
    [](const ::testing::TestParamInfo<MemoryFaultTest::ParamType>& info) {
      return std::get<0>(info.param).name + std::get<1>(info.param).name;
    });

// libdeflate takes its memory from malloc, not operator new: its own allocator is made to fail.
void* NoMemory(size_t) { return nullptr; }

// A compressor that cannot be allocated is memory running out like any other allocation.
TEST(CompressorMemoryTest, ACompressorThatCannotBeAllocatedEndsTheRunAsOutOfMemory) {
  testing_support::TempDir temp;
  cli_testing::FakeSystem system(temp.path());
  temp.Write("reporting/config/report.cfg", "Line1=Acme Ltd\nLogo=" + kLogo + "\n");
  temp.Write("tmp/log.csv", testing_support::kFitLog);
  temp.Write("reporting/PDF/r1.pdf", kEarlierPdf);
  libdeflate_set_memory_allocator(NoMemory, std::free);
  const Outcome outcome = testing_support::RunReport(system, {"gr", "log.csv", "r1", "-fl"});
  libdeflate_set_memory_allocator(std::malloc, std::free);
  EXPECT_EQ(outcome.status, -1);
  EXPECT_TRUE(std::regex_match(
      outcome.err, std::regex(testing_support::LogLinePattern("Cannot make PDF: out of memory"))))
      << outcome.err;
  EXPECT_EQ(outcome.err.find("compressing"), std::string::npos) << outcome.err;
  EXPECT_EQ(testing_support::NoticeEvents(system), Names{"pdf_fail"});
  EXPECT_EQ(ReadText(temp.File("reporting/PDF/r1.pdf")), kEarlierPdf);
}

}  // namespace
}  // namespace cli
