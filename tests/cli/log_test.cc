#include "cli/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "base/text_encoding.h"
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

// A surrogate without its partner, kept by the wide-to-UTF-8 conversion in its own three-byte
// form, is no UTF-8: where names are Unicode text the log line shows U+FFFD in its place.
TEST(LoggedTextTest, WhereNamesAreTextALoneSurrogateBecomesAReplacementCharacter) {
  const std::string lone_high = "open D:\\a\xED\xA0\x80" "b.csv: not found";
  const std::string lone_low = "\xED\xBF\xBF";
  EXPECT_EQ(LoggedText(lone_high, FileNames::kUtf8), "open D:\\a\xEF\xBF\xBD" "b.csv: not found");
  EXPECT_EQ(LoggedText(lone_low, FileNames::kUtf8), "\xEF\xBF\xBD");
  EXPECT_TRUE(base::IsValidUtf8(LoggedText(lone_high + lone_low, FileNames::kUtf8)));
  // Well-formed text is untouched (U+D7FF, the last letter before the surrogates, included).
  const std::string letters = "Zo\xC3\xAB \xED\x9F\xBF \xF0\x9F\x98\x80";
  EXPECT_EQ(LoggedText(letters, FileNames::kUtf8), letters);
  // Where names are bytes, the bytes are the name.
  EXPECT_EQ(LoggedText(lone_high, FileNames::kBytes), lone_high);
}

}  // namespace
}  // namespace cli
