#include "cli/log.h"

#include <cstdio>

namespace cli {

std::string LogPrefix(std::time_t when, const base::TimeZone& zone) {
  std::tm local{};
  zone.ToLocal(when, local);
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void Log::Line(const std::string& message) {
  out_.flush();
  err_ << LogPrefix(system_.Now(), system_.LocalZone()) << message;
  if (message.empty() || message.back() != '\n') err_ << '\n';
  err_.flush();
}

}  // namespace cli
