// The test date: an instant shown in a local time zone, or no date at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/time_zone.h"
#include "reporting/table.h"

namespace reporting {

// A point in time with a validity flag; the default value stands for a missing date.
class Timestamp {
 public:
  Timestamp() = default;
  // The instant `seconds` after 1970-01-01 00:00:00 UTC, valid.
  static Timestamp FromUnixSeconds(int64_t seconds);

  bool valid() const { return valid_; }
  int64_t seconds() const { return seconds_; }

  // "Tuesday, March 05, 2024, 02:07:09 PM" in local time, or "Invalid Date".
  std::string LongFormat(const base::TimeZone& zone) const;
  // "03/05/25" (month/day/two-digit year) in local time, or "Invalid Date".
  std::string ShortFormat(const base::TimeZone& zone) const;
  // The same local time of day one calendar year later (29 February becomes 1 March).
  Timestamp AddOneYear(const base::TimeZone& zone) const;
  // Empty when the date can be shown, otherwise why not (e.g. a year beyond four digits).
  std::string Problem(const base::TimeZone& zone) const;

 private:
  int64_t seconds_ = 0;
  bool valid_ = false;
};

// The test date and the console lines that tell what was wrong with it (none for a good date).
struct TestDate {
  Timestamp date;
  std::vector<std::string> messages;
};

// The test date of a fit report from field 7 of its header row. A missing field gives the GetAt
// error as a message and an invalid Timestamp; a field that does not read as a signed 64-bit
// decimal integer gives one message naming the text and the reason and an invalid Timestamp too, as
// does a date whose year cannot be shown in four digits (with a message saying why).
TestDate ParseTestDate(const Row& header, const base::TimeZone& zone);

}  // namespace reporting
