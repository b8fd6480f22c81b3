// Letterhead settings: three text lines and a logo path, from "key=value" lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace reporting {

// Who signs the report (`key` empty: nobody): a PKCS#12 file or a PEM key with its PEM chain, the
// file holding the key's password, and the signature's reason and location.
struct SigningSettings {
  std::string key;
  std::string chain;
  std::string password_file;
  std::string reason;
  std::string location;
};

// The letterhead lines, the logo path, where the settings were looked for (no report reads it), the
// archival format and the accessibility standard asked for (empty: an ordinary PDF), the language a
// tagged report declares (empty: kDefaultLanguage), who signs the report, and a font file or folder
// of them whose faces draw the characters the bundled faces lack, before the machine's own (empty:
// none).
struct Settings {
  std::string line1;
  std::string line2;
  std::string line3;
  std::string logo;
  std::string location;
  std::string archive;
  std::string accessible;
  std::string language;
  SigningSettings signing = {};
  std::string fonts = {};
};

// The one archival format the reports can be made in, as the "Archive" line names it.
inline constexpr const char* kArchivePdfA1b = "PDF/A-1b";

// True when the settings ask for PDF/A-1b (the value matched without regard to case).
bool WantsPdfA1b(const Settings& settings);
// True when an "Archive" line names something other than PDF/A-1b; the report is then ordinary.
bool HasUnknownArchive(const Settings& settings);

// The one accessibility standard the reports can be tagged for, as the "Accessible" line names it.
inline constexpr const char* kAccessiblePdfUa1 = "PDF/UA-1";
// The language of a tagged report without a well-formed "Language" line.
inline constexpr const char* kDefaultLanguage = "en-US";

// True when the settings ask for a tagged PDF/UA-1 report (the value matched in any letter case).
bool WantsPdfUa1(const Settings& settings);
// True when an "Accessible" line names something other than PDF/UA-1; the report is then ordinary.
bool HasUnknownAccessible(const Settings& settings);
// True when `tag` has the shape of a BCP 47 language tag: subtags of 1 to 8 letters and digits
// joined by hyphens, the first of 2 to 8 letters (or "i" or "x", the grandfathered and private
// forms, followed by more).
bool IsLanguageTag(std::string_view tag);
// The language a tagged report declares: the "Language" line when it is a well-formed tag, else
// kDefaultLanguage.
std::string ReportLanguage(const Settings& settings);
// True when a "Language" line is not a well-formed tag (it is then replaced by kDefaultLanguage).
bool HasUnknownLanguage(const Settings& settings);

// The lines read and the error that stopped the reading (lines read before it are kept).
struct SettingsLines {
  std::vector<std::string> lines;
  base::Status status;
};

// Longest settings line accepted before its LF.
inline constexpr size_t kMaxSettingsLine = 65535;
// Largest settings file read; a larger one (or anything but a regular file) is refused unread.
inline constexpr uint64_t kMaxSettingsBytes = 1ull << 20;

// The lines of an inline settings block: split at every CR LF pair (a lone LF does not split).
std::vector<std::string> SettingsBlockLines(std::string_view block);

// The lines of a settings file's `content`: LF or CR LF ends, a last line without LF counts, lines of
// up to kMaxSettingsLine bytes. At the first longer line it stops with the lines before it and an
// error naming `path` and the line.
SettingsLines SettingsFileLines(std::string_view content, const std::string& path);

// Builds the Settings from the lines: the key is looked for before the first "=" ("Line1", "Line2",
// "Line3", "Logo", "Archive", "Accessible", "Language", "SignPasswordFile", "SignChain", "SignReason",
// "SignLocation", "Sign", "Fonts", first match wins), the value is the text between the first and
// second "=", the last line of a key wins, and the record's `location` becomes `location` once any
// line is seen.
Settings ParseSettings(const std::vector<std::string>& lines, const std::string& location);

}  // namespace reporting
