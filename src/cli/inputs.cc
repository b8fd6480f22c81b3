/*
 * Fetches each input through System and brings it to the form its parser expects. ReadSource alone
 * chooses between inline text and the file reads; the other source readers build on it and differ
 * in how they decode. Settings take two steps: ReadSettingsSource fills a SettingsRead, and
 * ParseSettingsRead later uses the encoding recorded there to turn the logo path back.
 */
#include "cli/inputs.h"

#include <utility>

#include "reporting/settings.h"
#include "reporting/signatures.h"

namespace cli {
namespace {

// Decides for all lines together: a single ill-formed line makes every line Windows-1252,
// including those that would pass as UTF-8. A lone byte E9 in one line thus becomes C3 A9, and a
// C3 A9 in another line becomes two characters.
void DecodeLines(SettingsRead& read) {
  bool utf8 = true;
  for (const std::string& line : read.lines) utf8 = utf8 && base::IsValidUtf8(line);
  if (utf8) {
    read.encoding = base::TextEncoding::kUtf8;
    if (!read.lines.empty() && read.lines[0].starts_with("\xEF\xBB\xBF")) read.lines[0].erase(0, 3);
    return;
  }
  read.encoding = base::TextEncoding::kWindows1252;
  for (std::string& line : read.lines) line = base::Windows1252ToUtf8(line);
}

}  // namespace

base::Result<std::string> ReadSource(const Source& source, uint64_t max_bytes, System& system) {
  if (source.is_inline()) return source.text;
  if (source.refuses_links) return system.ReadFileNotFollowingLinks(source.text, max_bytes);
  return system.ReadFile(source.text, max_bytes);
}

base::Result<base::DecodedText> ReadTextSource(const Source& source, uint64_t max_bytes,
                                               System& system) {
  base::Result<std::string> bytes = ReadSource(source, max_bytes, system);
  if (!bytes.ok()) return bytes.status();
  return base::DecodeSource(std::move(bytes).value());
}

base::Result<std::string> ReadSignatureText(const Source& source, System& system) {
  base::Result<std::string> text = ReadSource(source, reporting::kMaxSignatureBytes, system);
  if (!text.ok()) return text;
  if (base::HasUtf16ByteOrderMark(text.value())) return base::Utf16ToUtf8(text.value());
  if (text.value().starts_with("\xEF\xBB\xBF")) text.value().erase(0, 3);
  return text;
}

reporting::Settings ParseSettingsRead(const SettingsRead& read, const std::string& location,
                                      FileNames file_names) {
  reporting::Settings settings = reporting::ParseSettings(read.lines, location);
  // Undoes the decoding for this one value: a logo path read from Windows-1252 with the byte E9 is
  // C3 A9 in the lines and E9 again here. After UTF-16 it stays UTF-8.
  if (file_names == FileNames::kBytes) settings.logo = base::EncodeAs(settings.logo, read.encoding);
  return settings;
}

SettingsRead ReadSettingsSource(const std::string& source, System& system) {
  SettingsRead read;
  read.echo = source;
  Source settings =
      SettingsSource(source, [&system](const std::string& path) { return system.IsRegularFile(path); });
  if (settings.is_inline()) {
    read.inline_block = true;
    read.lines = reporting::SettingsBlockLines(settings.text);
    DecodeLines(read);
    return read;
  }
  base::Result<std::string> content = ReadSource(settings, reporting::kMaxSettingsBytes, system);
  if (!content.ok()) {
    read.status = content.status();
    return read;
  }
  // UTF-16 is told by its mark and decoded whole, before its lines can be found.
  const bool utf16 = base::HasUtf16ByteOrderMark(content.value());
  if (utf16) content = base::Utf16ToUtf8(content.value());
  reporting::SettingsLines lines = reporting::SettingsFileLines(content.value(), settings.text);
  read.lines = std::move(lines.lines);
  // The status travels with the lines instead of replacing them, so a caller must check it even
  // when lines are present.
  read.status = std::move(lines.status);
  if (utf16) {
    // These lines are already UTF-8; DecodeLines would record them as such and lose what the
    // source was.
    read.encoding = base::TextEncoding::kUtf16;
  } else {
    DecodeLines(read);
  }
  return read;
}

pdf::PictureReader LogoReader(System& system) {
  // The reader holds a reference to `system`, which must outlive it.
  return [&system](const std::string& path) { return system.ReadFile(path, kMaxLogoFileBytes); };
}

}  // namespace cli
