/*
 * Turns one DocumentMetadata record into the text of the information dictionary and of the XMP
 * packet. Both read the record's single time through Utc, so the two date spellings name the same
 * second, and within each form the creation and modification dates are equal. Title and producer
 * part ways: the dictionary passes them through PdfTextString, which chooses between a literal and
 * a hexadecimal string, while the packet stays UTF-8 and needs only XmlEscaped. Nothing here keeps
 * state, so the two forms can be made in either order.
 */
#include "pdfwriter/output/document_metadata.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "base/hex.h"
#include "pdfwriter/page/content_stream.h"

namespace pdf {
namespace {

// The fields come out in UTC whatever the machine's time zone; the literal Z that ends both date
// formats relies on this.
std::tm Utc(long long seconds_since_epoch) {
  const std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return utc;
}

// Covers element content, which is where the packet puts its values. Quotes pass unchanged, so the
// result does not suit an attribute value. Going byte by byte is enough because every byte of a
// multi-byte UTF-8 character is 0x80 or above.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// The code points of UTF-8 `text`; a byte that does not begin a valid sequence stands for itself.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload: five bits with one byte to follow, four with two,
    // three with three. For C3 A9 that is 3, then 3 << 6 | 0x29 gives 0xE9.
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    // A sequence cut off by the end of the text is rejected here, before the loop could read past
    // it.
    bool valid = i + extra < text.size() || extra == 0;
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      point = point << 6 | (next & 0x3F);
    }
    points.push_back(valid ? point : lead);
    // After a bad sequence only the lead is consumed, so the bytes behind it are looked at afresh:
    // C3 41 yields 0xC3 and then 0x41.
    i += valid ? extra + 1 : 1;
  }
  return points;
}

}  // namespace

std::string PdfDate(long long seconds_since_epoch) {
  const std::tm utc = Utc(seconds_since_epoch);
  char text[80];  // Room for any year the compiler can imagine.
  // tm counts years from 1900 and months from 0, hence the two additions. Second 0 becomes
  // D:19700101000000Z.
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::string XmpDate(long long seconds_since_epoch) {
  const std::tm utc = Utc(seconds_since_epoch);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::string PdfTextString(std::string_view text) {
  bool ascii = true;
  // Control characters, tabs and line breaks fail this test too and send the text to the
  // hexadecimal form. An empty text passes and becomes "()".
  for (char c : text) ascii = ascii && c >= 0x20 && c < 0x7F;
  if (ascii) {
    std::string out = "(";
    AppendEscaped(out, text);
    return out + ")";
  }
  // FEFF is the byte-order mark by which a reader tells UTF-16BE from single-byte text.
  // Hexadecimal digits need no escaping.
  std::string out = "<FEFF";
  for (char32_t point : CodePoints(text)) base::AppendUtf16Hex(out, point);
  return out + ">";
}

std::string InfoDictionary(const DocumentMetadata& metadata) {
  const std::string date = PdfDate(metadata.time);
  std::string out = "<<";
  if (!metadata.title.empty()) out += " /Title " + PdfTextString(metadata.title);
  out += " /Producer " + PdfTextString(metadata.producer);
  // The date goes between the parentheses as it is, since PdfDate produces nothing that a literal
  // string would have to escape.
  out += " /CreationDate (" + date + ") /ModDate (" + date + ") >>";
  return out;
}

std::string XmpPacket(const DocumentMetadata& metadata) {
  const std::string date = XmpDate(metadata.time);
  // The three bytes in the begin attribute are U+FEFF in UTF-8 and tell a scanner the packet's
  // encoding.
  std::string xmp =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "<dc:format>application/pdf</dc:format>\n";
  // XMP defines dc:title as a set of language alternatives, so even a single title is wrapped in
  // rdf:Alt with the x-default entry.
  if (!metadata.title.empty()) {
    xmp += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlEscaped(metadata.title) +
           "</rdf:li></rdf:Alt></dc:title>\n";
  }
  xmp +=
      "</rdf:Description>\n"
      "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
      "<xmp:CreateDate>" + date + "</xmp:CreateDate>\n"
      "<xmp:ModifyDate>" + date + "</xmp:ModifyDate>\n"
      "</rdf:Description>\n"
      "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
      "<pdf:Producer>" + XmlEscaped(metadata.producer) + "</pdf:Producer>\n"
      "</rdf:Description>\n";
  // With pdfa alone the level is B, with pdfua as well it is A; pdfua alone writes no PDF/A
  // identification.
  if (metadata.pdfa) {
    // A tagged archival file meets level A: logical structure, language and Unicode for all text.
    xmp += std::string(
               "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
               "<pdfaid:part>1</pdfaid:part>\n"
               "<pdfaid:conformance>") +
           (metadata.pdfua ? "A" : "B") +
           "</pdfaid:conformance>\n"
           "</rdf:Description>\n";
  }
  if (metadata.pdfua) {
    xmp +=
        "<rdf:Description rdf:about=\"\" xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n"
        "<pdfuaid:part>1</pdfuaid:part>\n"
        "</rdf:Description>\n";
  }
  // The namespace and prefix described here must match those of the pdfuaid block above. A file
  // that is PDF/UA only is not bound by the PDF/A rule and goes without the description.
  if (metadata.pdfa && metadata.pdfua) {
    // PDF/A-1 admits only the schemas it lists, or those a file describes.
    xmp +=
        "<rdf:Description rdf:about=\"\" "
        "xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
        "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
        "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
        "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType=\"Resource\">\n"
        "<pdfaSchema:schema>PDF/UA Universal Accessibility Schema</pdfaSchema:schema>\n"
        "<pdfaSchema:namespaceURI>http://www.aiim.org/pdfua/ns/id/</pdfaSchema:namespaceURI>\n"
        "<pdfaSchema:prefix>pdfuaid</pdfaSchema:prefix>\n"
        "<pdfaSchema:property><rdf:Seq><rdf:li rdf:parseType=\"Resource\">\n"
        "<pdfaProperty:name>part</pdfaProperty:name>\n"
        "<pdfaProperty:valueType>Integer</pdfaProperty:valueType>\n"
        "<pdfaProperty:category>internal</pdfaProperty:category>\n"
        "<pdfaProperty:description>Part of ISO 14289 the file conforms to"
        "</pdfaProperty:description>\n"
        "</rdf:li></rdf:Seq></pdfaSchema:property>\n"
        "</rdf:li></rdf:Bag></pdfaExtension:schemas>\n"
        "</rdf:Description>\n";
  }
  xmp +=
      "</rdf:RDF>\n"
      "</x:xmpmeta>\n";
  xmp += "<?xpacket end=\"w\"?>";
  return xmp;
}

}  // namespace pdf
