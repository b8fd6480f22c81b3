#include "reporting/test_date.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>

namespace reporting {
namespace {

constexpr const char* kInvalidDate = "Invalid Date";
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// The local time of a date that can be shown: a year of four digits at most, not before year 0.
bool ToShowableLocal(const base::TimeZone& zone, int64_t seconds, std::tm& local) {
  if (!zone.ToLocal(seconds, local)) return false;
  int64_t year = int64_t{local.tm_year} + 1900;
  return year >= 0 && year <= 9999;
}

// Why a valid instant cannot be shown, with `subject` naming it; empty when it can be.
std::string Unshowable(const base::TimeZone& zone, int64_t seconds, const std::string& subject) {
  std::tm local{};
  if (!zone.ToLocal(seconds, local)) return subject + " cannot be converted to a local date";
  int64_t year = int64_t{local.tm_year} + 1900;
  if (year < 0 || year > 9999) {
    return subject + " lies in year " + std::to_string(year) + ", which cannot be shown";
  }
  return "";
}

// A signed 64-bit decimal integer: an optional sign, then digits only.
base::Result<int64_t> ReadDecimalInteger(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  bool well_formed =
      !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  std::string quoted = "cannot read the test date \"" + std::string(text) + "\": ";
  if (!well_formed) return base::Status::Error(quoted + "not a decimal integer");
  // from_chars takes a '-' but not a '+'.
  std::string_view number = text.front() == '+' ? text.substr(1) : text;
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    return base::Status::Error(quoted + "out of the 64-bit range");
  }
  if (ec != std::errc() || ptr != number.data() + number.size()) {
    return base::Status::Error(quoted + "not a decimal integer");
  }
  return value;
}

}  // namespace

Timestamp Timestamp::FromUnixSeconds(int64_t seconds) {
  Timestamp time;
  time.seconds_ = seconds;
  time.valid_ = true;
  return time;
}

std::string Timestamp::LongFormat(const base::TimeZone& zone) const {
  std::tm local{};
  if (!valid_ || !ToShowableLocal(zone, seconds_, local)) return kInvalidDate;
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s, %s %02d, %04d, %02d:%02d:%02d %s",
                kWeekdays[local.tm_wday], kMonths[local.tm_mon], local.tm_mday,
                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                local.tm_hour < 12 ? "AM" : "PM");
  return buffer;
}

std::string Timestamp::ShortFormat(const base::TimeZone& zone) const {
  std::tm local{};
  if (!valid_ || !ToShowableLocal(zone, seconds_, local)) return kInvalidDate;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday,
                (local.tm_year + 1900) % 100);
  return buffer;
}

Timestamp Timestamp::AddOneYear(const base::TimeZone& zone) const {
  std::tm local{};
  if (!valid_ || !zone.ToLocal(seconds_, local)) return Timestamp();
  if (local.tm_year == std::numeric_limits<int>::max()) return Timestamp();
  local.tm_year += 1;
  // Let the zone settle both a 29 February that next year lacks (it becomes 1 March) and a daylight
  // saving change between the two dates.
  local.tm_isdst = -1;
  int64_t later = 0;
  if (!zone.FromLocal(local, later)) return Timestamp();
  return FromUnixSeconds(later);
}

std::string Timestamp::Problem(const base::TimeZone& zone) const {
  if (!valid_) return "there is no date";
  return Unshowable(zone, seconds_, "the date");
}

TestDate ParseTestDate(const Row& header, const base::TimeZone& zone) {
  TestDate parsed;
  base::Result<std::string> field = GetAt(header, 7);
  if (!field.ok()) {
    parsed.messages.push_back(field.error());
    return parsed;
  }
  base::Result<int64_t> number = ReadDecimalInteger(field.value());
  if (!number.ok()) {
    // Showing the start of 1970 would state a test date nobody gave; say it cannot be shown.
    parsed.messages.push_back(number.error());
    return parsed;
  }
  const int64_t seconds = number.value();
  std::string problem = Unshowable(zone, seconds, "the test date " + field.value());
  if (!problem.empty()) {
    parsed.messages.push_back(problem);
    return parsed;
  }
  parsed.date = Timestamp::FromUnixSeconds(seconds);
  return parsed;
}

}  // namespace reporting
