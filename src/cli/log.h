// The run's log: lines on the error stream, each stamped with the local date and time.
#pragma once

#include <ctime>
#include <ostream>
#include <string>

#include "cli/system.h"

namespace cli {

// "YYYY/MM/DD HH:MM:SS " for `when` in the local time of `zone`.
std::string LogPrefix(std::time_t when, const base::TimeZone& zone);

// `message` as the log writes it where file names are `names`. Where they are Unicode text
// (Windows), a surrogate kept in its own three-byte form (an argument or name with a surrogate
// without its partner, which Windows allows; base::Utf8FromWide) becomes U+FFFD, so that the line
// is well-formed UTF-8 for whatever reads the log. Where names are bytes the message is as given.
std::string LoggedText(std::string message, FileNames names = kMachineFileNames);

// Writes log lines to `err`, stamped with the time and in the zone that `system` reports. Console lines waiting on
// `out` are flushed first so that both streams keep their order when they share a terminal or pipe.
class Log {
 public:
  Log(const System& system, std::ostream& out, std::ostream& err)
      : system_(system), out_(out), err_(err) {}

  // One line; a message that already ends in LF gets no second one.
  void Line(const std::string& message);

 private:
  const System& system_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace cli
