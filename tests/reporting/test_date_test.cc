/*
 * Checks how Unix seconds are shown as a date in the process's time zone, how a calendar year is
 * added, and how the header field at index 7 is parsed into such a time. The fixture sets TZ to
 * UTC before each test and restores the caller's setting afterwards; a test that needs another
 * zone calls UseZone before it converts anything. ParseAndPrint collects the parser's messages in
 * a stream, so that a test can compare both the date and the text. A date that cannot be used
 * becomes an invalid Timestamp, shown as "Invalid Date", and not second 0, which is a real date.
 */
#include "reporting/test_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>

namespace reporting {
namespace {

// The process's zone, which each test chooses through TZ.
const base::TimeZone& kZone = base::ProcessTimeZone();

// The test date, its messages printed on `out` one a line as run control prints them.
Timestamp ParseAndPrint(const Row& header, std::ostream& out) {
  // The date is returned even when it is invalid, so callers check valid() or the printed form.
  TestDate parsed = ParseTestDate(header, base::ProcessTimeZone());
  for (const std::string& message : parsed.messages) out << message << '\n';
  return parsed.date;
}


// Runs each test in a chosen time zone and puts the caller's zone back afterwards.
class TimestampTest : public testing::Test {
 protected:
  void SetUp() override {
    // getenv points into the environment, which the setenv in UseZone may change, so the value is
    // copied first.
    if (const char* tz = std::getenv("TZ")) saved_tz_ = tz;
    UseZone("UTC");
  }
  // An unset TZ and one set to an empty text are different settings. The optional keeps them
  // apart, so a variable that was not there is removed again.
  void TearDown() override {
    if (saved_tz_) {
      setenv("TZ", saved_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // The C library keeps the zone it last read, so without this call the test's zone would
    // outlast the restored variable.
    tzset();
  }
  // The order matters: tzset reads TZ, so the variable must be set first. The 1 lets setenv
  // replace an existing value.
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // Neither setenv nor tzset reports an unknown zone name, so a test looks for the zone's file
  // first and skips itself when there is none.
  static bool HaveZone(const char* zone) {
    return std::filesystem::exists(std::string("/usr/share/zoneinfo/") + zone);
  }

 private:
  std::optional<std::string> saved_tz_;
};

TEST_F(TimestampTest, Formats) {
  struct Case {
    int64_t seconds;
    const char* long_form;
    const char* short_form;
  };
  // 1709647629 is 7629 seconds after the noon of 1709640000, that is 2 hours, 7 minutes and 9
  // seconds, hence 02:07:09 PM. Midnight and noon both show as 12 on this clock. The last two
  // cases are the final second of year 9999 and the first of year 0000, the ends of what can be
  // shown.
  const std::vector<Case> cases = {
      {1709647629, "Tuesday, March 05, 2024, 02:07:09 PM", "03/05/24"},
      {0, "Thursday, January 01, 1970, 12:00:00 AM", "01/01/70"},
      {1709640000, "Tuesday, March 05, 2024, 12:00:00 PM", "03/05/24"},
      {1709598600, "Tuesday, March 05, 2024, 12:30:00 AM", "03/05/24"},
      {253402300799, "Friday, December 31, 9999, 11:59:59 PM", "12/31/99"},
      {-62167219200, "Saturday, January 01, 0000, 12:00:00 AM", "01/01/00"},
  };
  for (const Case& c : cases) {
    Timestamp time = Timestamp::FromUnixSeconds(c.seconds);
    EXPECT_EQ(time.LongFormat(kZone), c.long_form) << c.seconds;
    EXPECT_EQ(time.ShortFormat(kZone), c.short_form) << c.seconds;
    EXPECT_EQ(time.Problem(kZone), "") << c.seconds;
  }
}

TEST_F(TimestampTest, MissingDateIsInvalid) {
  Timestamp none;
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.LongFormat(kZone), "Invalid Date");
  EXPECT_EQ(none.ShortFormat(kZone), "Invalid Date");
  EXPECT_FALSE(none.AddOneYear(kZone).valid());
}

// The first two values lie one second outside the range that can be shown. The 64-bit extremes
// fall in years too large for a 32-bit int, and they too must come out as "Invalid Date".
TEST_F(TimestampTest, YearsBeyondFourDigitsCannotBeShown) {
  for (int64_t seconds : {int64_t{253402300800}, int64_t{-62167219201}, INT64_MAX, INT64_MIN}) {
    Timestamp time = Timestamp::FromUnixSeconds(seconds);
    EXPECT_EQ(time.LongFormat(kZone), "Invalid Date") << seconds;
    EXPECT_EQ(time.ShortFormat(kZone), "Invalid Date") << seconds;
    EXPECT_NE(time.Problem(kZone), "") << seconds;
  }
}

// A year is a step on the calendar, so 29 February 2024 becomes 1 March 2025, as 2025 has no such
// day. The last check adds the 365 days of 1969, 31536000 seconds, to -31536001 and gets -1, the
// value mktime also returns on failure.
TEST_F(TimestampTest, AddOneYearKeepsLocalTimeOfDay) {
  struct Case {
    int64_t seconds;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {1709647629, "Wednesday, March 05, 2025, 02:07:09 PM"},
      {1709164800, "Saturday, March 01, 2025, 12:00:00 AM"},  // 29 February 2024
      {0, "Friday, January 01, 1971, 12:00:00 AM"},
  };
  for (const Case& c : cases) {
    Timestamp later = Timestamp::FromUnixSeconds(c.seconds).AddOneYear(kZone);
    EXPECT_TRUE(later.valid());
    EXPECT_EQ(later.LongFormat(kZone), c.expected) << c.seconds;
  }
  EXPECT_EQ(Timestamp::FromUnixSeconds(1709164800).AddOneYear(kZone).ShortFormat(kZone),
            "03/01/25");
  EXPECT_EQ(Timestamp::FromUnixSeconds(1709647629).AddOneYear(kZone).ShortFormat(kZone),
            "03/05/25");
  // One second before 1970 is a real date, not a failure of the conversion.
  EXPECT_EQ(Timestamp::FromUnixSeconds(-31536001).AddOneYear(kZone).seconds(), -1);
}

TEST_F(TimestampTest, AddOneYearAcrossDaylightSavingChange) {
  if (!HaveZone("America/New_York")) GTEST_SKIP() << "no zoneinfo for America/New_York";
  UseZone("America/New_York");
  // 11 March 2023 is before the clocks went forward that year, 11 March 2024 after.
  Timestamp later = Timestamp::FromUnixSeconds(1678519800).AddOneYear(kZone);
  EXPECT_EQ(later.LongFormat(kZone), "Monday, March 11, 2024, 02:30:00 AM");
  // The step is 31618800 seconds: 366 days, because 29 February 2024 lies between, less the hour
  // lost when the clocks went forward. The local time stays 02:30.
  EXPECT_EQ(later.seconds(), 1710138600);
}

// Second 0 is a valid date that New York, five hours behind UTC, sees on the evening before. No
// message may be printed for it.
TEST_F(TimestampTest, EpochWestOfUtcIsLastDayOf1969) {
  if (!HaveZone("America/New_York")) GTEST_SKIP() << "no zoneinfo for America/New_York";
  UseZone("America/New_York");
  std::ostringstream out;
  Timestamp date = ParseAndPrint({"a", "b", "c", "d", "e", "f", "g", "0"}, out);
  EXPECT_EQ(date.LongFormat(kZone), "Wednesday, December 31, 1969, 07:00:00 PM");
  EXPECT_EQ(date.ShortFormat(kZone), "12/31/69");
  EXPECT_EQ(out.str(), "");
}

// Seven filler fields put the date at index 7, where ParseTestDate looks for it.
Row HeaderWithDate(const std::string& date) { return {"a", "b", "c", "d", "e", "f", "g", date}; }

TEST_F(TimestampTest, ParseTestDate) {
  struct Case {
    std::string field;
    bool valid;
    int64_t seconds;
    std::string printed;
  };
  // One sign and then digits must fill the whole field. The largest 64-bit value followed by x is
  // called no integer, while a value one beyond either end is called out of range. A number that
  // can be read still fails when its year cannot be shown: 253402300800 is the first second of
  // year 10000.
  const std::vector<Case> cases = {
      {"1709647629", true, 1709647629, ""},
      {"+1709647629", true, 1709647629, ""},
      {"-86400", true, -86400, ""},
      {"0", true, 0, ""},
      {"9223372036854775807x", false, 0,
       "cannot read the test date \"9223372036854775807x\": not a decimal integer\n"},
      {"abc", false, 0, "cannot read the test date \"abc\": not a decimal integer\n"},
      {"", false, 0, "cannot read the test date \"\": not a decimal integer\n"},
      {" 12", false, 0, "cannot read the test date \" 12\": not a decimal integer\n"},
      {"12\r", false, 0, "cannot read the test date \"12\r\": not a decimal integer\n"},
      {"1.5", false, 0, "cannot read the test date \"1.5\": not a decimal integer\n"},
      {"+-5", false, 0, "cannot read the test date \"+-5\": not a decimal integer\n"},
      {"-", false, 0, "cannot read the test date \"-\": not a decimal integer\n"},
      {"0x10", false, 0, "cannot read the test date \"0x10\": not a decimal integer\n"},
      {"9223372036854775808", false, 0,
       "cannot read the test date \"9223372036854775808\": out of the 64-bit range\n"},
      {"-9223372036854775809", false, 0,
       "cannot read the test date \"-9223372036854775809\": out of the 64-bit range\n"},
      {"99999999999999", false, 0,
       "the test date 99999999999999 lies in year 3170843, which cannot be shown\n"},
      {"253402300800", false, 0,
       "the test date 253402300800 lies in year 10000, which cannot be shown\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    Timestamp date = ParseAndPrint(HeaderWithDate(c.field), out);
    EXPECT_EQ(date.valid(), c.valid) << c.field;
    // The 0 given for refused fields is filler, so seconds are compared only for valid dates.
    if (c.valid) {
      EXPECT_EQ(date.seconds(), c.seconds) << c.field;
    }
    EXPECT_EQ(out.str(), c.printed) << c.field;
  }
}

// Seven fields end at index 6, so the lookup of index 7 fails and its range error becomes the
// message.
TEST_F(TimestampTest, ParseTestDateWithoutDateField) {
  std::ostringstream out;
  Timestamp date = ParseAndPrint({"a", "b", "c", "d", "e", "f", "g"}, out);
  EXPECT_FALSE(date.valid());
  EXPECT_EQ(date.LongFormat(kZone), "Invalid Date");
  EXPECT_EQ(out.str(), "index out of range [7] with length 7\n");
}

TEST_F(TimestampTest, UnreadableDateIsAnInvalidDate) {
  // Dates as people type them into the data: none of them is the start of 1970.
  for (const char* typed : {"", " 1717430400", "2024-06-03", "1717430400.5", "soon"}) {
    std::ostringstream out;
    Timestamp date = ParseAndPrint(HeaderWithDate(typed), out);
    EXPECT_EQ(date.LongFormat(kZone), "Invalid Date") << typed;
    EXPECT_EQ(date.AddOneYear(kZone).ShortFormat(kZone), "Invalid Date") << typed;
    // Just the common part of the message is checked here; ParseTestDate above pins the full
    // texts.
    EXPECT_NE(out.str().find("cannot read the test date"), std::string::npos) << typed;
  }
}

}  // namespace
}  // namespace reporting
