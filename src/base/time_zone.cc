#include "base/time_zone.h"

#include <limits>

namespace base {
namespace {

class ProcessZone : public TimeZone {
 public:
  bool ToLocal(int64_t seconds, std::tm& local) const override {
    if (seconds < std::numeric_limits<std::time_t>::min() ||
        seconds > std::numeric_limits<std::time_t>::max()) {
      return false;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    return ::localtime_r(&t, &local) != nullptr;
  }

  bool FromLocal(std::tm& local, int64_t& seconds) const override {
    // mktime returns -1 both for failure and for one second before 1970; a weekday it filled in
    // tells the two apart.
    local.tm_wday = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && local.tm_wday == -1) return false;
    seconds = static_cast<int64_t>(t);
    return true;
  }
};

}  // namespace

const TimeZone& ProcessTimeZone() {
  static const ProcessZone zone;
  return zone;
}

}  // namespace base
