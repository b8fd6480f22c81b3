// The document's metadata in its two forms: the document information dictionary, which every PDF
// gets, and the XMP packet that archival PDFs carry as well. Both are made from one record here so
// that they always agree, as archive validators require.
#pragma once

#include <string>
#include <string_view>

namespace pdf {

struct DocumentMetadata {
  std::string title;     // UTF-8; empty: no title (ordinary documents set none).
  std::string producer;  // ASCII, e.g. "generate_report 2.1.13".
  long long time = 0;    // Creation and modification, seconds since 1970 UTC.
  bool pdfa = true;      // Identifies the file as PDF/A-1: level B, or A when `pdfua` too.
  bool pdfua = false;    // Identifies the file as PDF/UA-1.
};

// "<< /Title (...) /Producer (...) /CreationDate (D:...) /ModDate (D:...) >>", without /Title when
// the title is empty. A title beyond ASCII is written as UTF-16BE with a byte-order mark.
std::string InfoDictionary(const DocumentMetadata& metadata);

// The XMP packet (UTF-8, with its xpacket wrapper) holding the title, the producer, both dates and
// the PDF/A-1 and PDF/UA-1 identifications asked for (with the extension schema that PDF/A needs
// for the PDF/UA one).
std::string XmpPacket(const DocumentMetadata& metadata);

// "D:YYYYMMDDHHmmSSZ" for a moment in UTC.
std::string PdfDate(long long seconds_since_epoch);
// "YYYY-MM-DDTHH:mm:SSZ", the same moment as PdfDate in XMP's form.
std::string XmpDate(long long seconds_since_epoch);

// `text` (UTF-8) as a PDF text string: a literal string when it is printable ASCII, else a
// hexadecimal UTF-16BE string with a byte-order mark.
std::string PdfTextString(std::string_view text);

}  // namespace pdf
