#include "cli/inputs.h"

#include <utility>

#include "reporting/settings.h"

namespace cli {

base::Result<std::string> ReadSource(const Source& source, System& system) {
  if (source.is_inline()) return source.text;
  return system.ReadFile(source.text);
}

SettingsRead ReadSettingsFile(const std::string& source, System& system) {
  SettingsRead read;
  read.echo = source;
  Source settings = SettingsSource(source);
  if (settings.is_inline()) {
    read.lines = reporting::SettingsBlockLines(settings.text);
    return read;
  }
  base::Result<std::string> content = ReadSource(settings, system);
  if (!content.ok()) {
    read.status = content.status();
    return read;
  }
  reporting::SettingsLines lines = reporting::SettingsFileLines(content.value(), settings.text);
  read.lines = std::move(lines.lines);
  read.status = std::move(lines.status);
  return read;
}

}  // namespace cli
