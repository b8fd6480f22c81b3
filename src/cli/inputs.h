// The one place where run control turns its sources into text: inline text is taken as it is, a
// path is read whole through the System seam. The readers of `reporting` then parse text only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "base/text_encoding.h"
#include "cli/paths.h"
#include "cli/system.h"
#include "pdfwriter/types.h"
#include "reporting/settings.h"

namespace cli {

// The text of `source`; for a path the bytes of a regular file of at most `max_bytes`, or the error
// as it stands (a refusal for anything but a regular file, a file over the limit, or a symbolic
// link where the source refuses one).
base::Result<std::string> ReadSource(const Source& source, uint64_t max_bytes, System& system);

// The text of `source` (read as ReadSource does, within `max_bytes`) decoded to UTF-8
// (base::DecodeSource: UTF-16 by its byte-order mark, UTF-8 as it is without its mark, anything
// else as Windows-1252), with what it was written in.
base::Result<base::DecodedText> ReadTextSource(const Source& source, uint64_t max_bytes,
                                               System& system);

// Largest logo file read; a larger one (or anything but a regular file) is refused unread.
inline constexpr uint64_t kMaxLogoFileBytes = 64ull << 20;

// Reads the pictures a report places (its logo) through `system`, within kMaxLogoFileBytes.
pdf::PictureReader LogoReader(System& system);

// The text of a signature `source` (read as ReadSource does, within reporting::kMaxSignatureBytes):
// UTF-16 by its byte-order mark converted to UTF-8, a UTF-8 byte-order mark dropped, any other bytes
// as they are (coordinates are ASCII in every 8-bit encoding, so nothing else needs decoding).
base::Result<std::string> ReadSignatureText(const Source& source, System& system);

// What reading the settings gave: the console line that names the source (the path, or the whole
// inline block), the lines, and the error that stopped the reading (lines before it are kept).
struct SettingsRead {
  std::string echo;
  std::vector<std::string> lines;  // UTF-8.
  base::Status status;
  base::TextEncoding encoding = base::TextEncoding::kUtf8;  // What the source was written in.
  bool inline_block = false;  // The source was taken as an inline block, not a path.
};

// Reads the settings from `source` (an inline block when it holds "=" and names no regular file,
// otherwise a path): an inline block is split at CR LF, a file of at most reporting::kMaxSettingsBytes
// into its lines of at most reporting::kMaxSettingsLine bytes (of UTF-8). The lines are decoded as
// one source: a file that starts with a UTF-16 byte-order mark as UTF-16, otherwise UTF-8 when all
// are (a byte-order mark before the first dropped), else Windows-1252.
SettingsRead ReadSettingsSource(const std::string& source, System& system);

// The Settings of what was read (reporting::ParseSettings), with the logo path in the form that
// names the file it was written for: in the bytes the settings were written in where file names
// are bytes, in UTF-8 where they are text.
reporting::Settings ParseSettingsRead(const SettingsRead& read, const std::string& location,
                                      FileNames file_names);

}  // namespace cli
