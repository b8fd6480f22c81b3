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

std::string LoggedText(std::string message, FileNames names) {
  if (names != FileNames::kUtf8) return message;
  // A surrogate's three-byte form: ED, then A0 to BF, then a continuation byte. Replacing it with
  // U+FFFD (EF BF BD) keeps the length.
  for (size_t i = 0; i + 2 < message.size(); ++i) {
    const auto byte = [&message](size_t at) { return static_cast<unsigned char>(message[at]); };
    if (byte(i) == 0xED && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF &&
        (byte(i + 2) & 0xC0) == 0x80) {
      message.replace(i, 3, "\xEF\xBF\xBD");
      i += 2;
    }
  }
  return message;
}

void Log::Line(const std::string& message) {
  out_.flush();
  err_ << LogPrefix(system_.Now(), system_.LocalZone()) << LoggedText(message);
  if (message.empty() || message.back() != '\n') err_ << '\n';
  err_.flush();
}

}  // namespace cli
