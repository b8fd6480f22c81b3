// A PDF signature's dictionary written with room for what is only known once the whole file is:
// the byte range it covers and the signature itself (/Contents). Sealing the file fills both in
// place, so nothing moves and every offset of the cross-reference table stays true.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace pdf {

struct PdfFile;

// What a signed document asks the serializer for: the texts the signature carries and the room its
// signature needs (bytes of DER; twice as many hexadecimal digits are reserved).
struct SignatureFields {
  std::string reason;    // UTF-8; empty: no /Reason.
  std::string location;  // UTF-8; empty: no /Location.
  size_t room = 0;
};

// Where a written signature dictionary's placeholders are in the file's text; `room` is 0 in a
// file without a signature.
struct SignaturePlaceholder {
  size_t byte_range_at = 0;  // The "[...]" of /ByteRange.
  size_t contents_at = 0;    // The "<...>" of /Contents.
  size_t room = 0;           // Bytes of signature the hexadecimal string holds.
};

// Appends "<< /Type /Sig ... >>" to `out` (the file's text, whose size is where it starts): a PAdES
// signature (ETSI.CAdES.detached) made at `time` (seconds since 1970 UTC), with placeholders.
SignaturePlaceholder AppendSignatureDictionary(std::string& out, const SignatureFields& fields,
                                               long long time);

// Makes the signature of a file written with a placeholder: puts the byte range in place (all of
// the file but the /Contents string), has `sign` sign those bytes, and writes what it returns into
// /Contents. Fails with sign's error, or when the signature is larger than its room.
using SignBytes =
    std::function<base::Result<std::string>(const std::vector<std::string_view>& pieces)>;
base::Status SealSignature(PdfFile& file, const SignBytes& sign);

}  // namespace pdf
