#include "cli/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/fake_system.h"

namespace cli {
namespace {

TEST(LogPrefixTest, IsTheLocalDateAndTime) {
  const std::time_t when = 1717430400;
  std::tm local{};
  localtime_r(&when, &local);
  char expected[32];
  std::strftime(expected, sizeof expected, "%Y/%m/%d %H:%M:%S ", &local);
  EXPECT_EQ(LogPrefix(when, base::ProcessTimeZone()), expected);
  EXPECT_TRUE(std::regex_match(LogPrefix(when, base::ProcessTimeZone()),
                               std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )")));
}

TEST(LogTest, EndsEachLineWithOneLineFeed) {
  cli_testing::FakeSystem system("");
  std::ostringstream out;
  std::ostringstream err;
  Log log(system, out, err);
  log.Line("first");
  log.Line("second\n");
  const std::string prefix = LogPrefix(system.now, system.LocalZone());
  EXPECT_EQ(err.str(), prefix + "first\n" + prefix + "second\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace cli
