#include "support/pdf_dump.h"

#include <zlib.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/hex.h"
#include "pdfwriter/output/md5.h"

namespace testing_support {
namespace {

// Bytes as lines of text: printable ASCII and line feeds as they are, any other byte as \xNN, so
// that the dump is plain text whatever the file holds.
void AppendReadable(std::string& out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
      out.push_back(bytes[i]);
    } else {
      out.append("\\x");
      base::AppendHexBytes(out, bytes.substr(i, 1));
    }
  }
}

// The content of a zlib stream, or nothing when it is not one whole stream.
std::optional<std::string> Inflate(std::string_view data) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char window[1 << 16];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(window);
    stream.avail_out = sizeof window;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(window, sizeof window - stream.avail_out);
  }
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return out;
}

// Whether a stream's dictionary says it holds a picture, a font program, a colour profile or
// cross-reference entries, whose bytes mean nothing as text. (An object stream's /N counts objects,
// a colour profile's its colour components.)
bool HoldsBinary(std::string_view dictionary) {
  if (dictionary.find("/Type /ObjStm") != std::string_view::npos) return false;
  for (std::string_view key : {"/Subtype /Image", "/Length1 ", "/N ", "/Type /XRef"}) {
    if (dictionary.find(key) != std::string_view::npos) return true;
  }
  return false;
}

// The number that `digits` spell, or nothing when they are not all digits or too many.
std::optional<size_t> Number(std::string_view digits) {
  size_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<size_t> DirectLength(std::string_view dictionary) {
  static const std::regex kLength(R"(/Length (\d+)[ />])");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(dictionary.begin(), dictionary.end(), match, kLength)) return std::nullopt;
  return Number(std::string_view(&*match[1].first, match[1].length()));
}

// One stream's data, described in a line and, when it is text, shown whole.
void AppendStream(std::string& out, std::string_view dictionary, std::string_view data) {
  out += "stream: " + std::to_string(data.size()) + " bytes, md5 " + pdf::Md5Hex(data);
  std::string content(data);
  if (dictionary.find("/FlateDecode") != std::string_view::npos) {
    std::optional<std::string> inflated = Inflate(data);
    if (!inflated) {
      out += ", NOT ONE WHOLE ZLIB STREAM\n";
      return;
    }
    content = std::move(*inflated);
    out += ", inflated to " + std::to_string(content.size()) + " bytes";
  } else if (dictionary.find("/Filter") != std::string_view::npos) {
    out += "\n";  // Passed through in its own format (a JPEG picture).
    return;
  }
  if (HoldsBinary(dictionary)) {
    out += ", md5 " + pdf::Md5Hex(content) + "\n";
    return;
  }
  out += ":\n";
  AppendReadable(out, content);
  if (!content.empty() && content.back() != '\n') out += "\n";
}

// Whether an object `number` begins at `offset`.
bool ObjectAt(std::string_view pdf, size_t offset, size_t number) {
  const std::string head = std::to_string(number) + " 0 obj";
  return offset < pdf.size() && pdf.substr(offset, head.size()) == head;
}

// The cross-reference section from `xref` on (`xref`, its entries, the trailer, `startxref` and its
// offset, `%%EOF`), with the offsets replaced by whether they point where they should.
base::Status AppendCrossReference(std::string& out, std::string_view pdf, size_t xref) {
  std::string_view rest = pdf.substr(xref);
  unsigned first = 0;
  unsigned count = 0;
  int consumed = 0;
  const std::string head(rest.substr(0, 40));
  const bool parsed =
      std::sscanf(head.c_str(), "xref\n%u %u\n%n", &first, &count, &consumed) == 2 && count > 0;
  if (!parsed || rest.substr(0, consumed) != "xref\n0 " + std::to_string(count) + "\n") {
    return base::Status::Error("the cross-reference table does not start as written");
  }
  constexpr size_t kEntry = 20;
  const size_t entries_end = consumed + size_t{count} * kEntry;
  if (entries_end > rest.size()) return base::Status::Error("the cross-reference table is cut");
  std::vector<std::string> misplaced;
  if (rest.substr(consumed, kEntry) != "0000000000 65535 f \n") misplaced.push_back("0");
  for (size_t i = 1; i < count; ++i) {
    const std::string entry(rest.substr(consumed + i * kEntry, kEntry));
    const std::optional<size_t> offset = Number(std::string_view(entry).substr(0, 10));
    if (entry.compare(10, 10, " 00000 n \n") != 0 || !offset || !ObjectAt(pdf, *offset, i)) {
      misplaced.push_back(std::to_string(i));
    }
  }
  out += "xref\n0 " + std::to_string(count) + ": ";
  if (misplaced.empty()) {
    out += "the free list's head, and every object's offset pointing at the object\n";
  } else {
    out += "MISPLACED:";
    for (const std::string& number : misplaced) out += " " + number;
    out += "\n";
  }
  std::string_view tail = rest.substr(entries_end);
  const size_t startxref = tail.find("startxref\n");
  if (startxref == std::string_view::npos) return base::Status::Error("no startxref");
  AppendReadable(out, tail.substr(0, startxref));
  std::string_view after = tail.substr(startxref + 10);
  const size_t line_end = after.find('\n');
  const bool points = std::string(after.substr(0, line_end)) == std::to_string(xref);
  out += points ? "startxref: points at the xref table\n" : "startxref: MISPLACED\n";
  if (line_end != std::string_view::npos) AppendReadable(out, after.substr(line_end + 1));
  return base::Status::Ok();
}

// The end of a file whose cross-reference section is a stream (the last one, dumped already): from
// `at` on, `startxref` pointing at that stream, and `%%EOF`.
base::Status AppendStreamEnd(std::string& out, std::string_view pdf, size_t at) {
  const std::string_view rest = pdf.substr(at);
  const size_t start = rest.find("startxref\n");
  if (start == std::string_view::npos) {
    return base::Status::Error("no cross-reference table or stream after the last stream");
  }
  AppendReadable(out, rest.substr(0, start));
  const size_t number_end = rest.find('\n', start + 10);
  const std::optional<size_t> offset =
      number_end == std::string_view::npos
          ? std::nullopt
          : Number(rest.substr(start + 10, number_end - start - 10));
  const bool at_xref_stream = offset && *offset < pdf.size() &&
                              pdf.substr(*offset, 200).find("/Type /XRef") != std::string_view::npos;
  if (!at_xref_stream || rest.substr(number_end + 1) != "%%EOF\n") {
    return base::Status::Error("the file does not end at its cross-reference stream as written");
  }
  out += "startxref: pointing at the cross-reference stream\n%%EOF\n";
  return base::Status::Ok();
}

}  // namespace

base::Result<std::string> DumpPdf(std::string_view pdf) {
  std::string out = "md5 of the file: " + pdf::Md5Hex(pdf) + ", " + std::to_string(pdf.size()) +
                    " bytes\n";
  const size_t xref = pdf.rfind("\nxref\n");
  size_t at = 0;
  for (;;) {
    const size_t stream = pdf.find(">>\nstream\n", at);
    if (stream == std::string_view::npos || (xref != std::string_view::npos && stream > xref)) {
      if (xref == std::string_view::npos || xref < at) {
        if (base::Status status = AppendStreamEnd(out, pdf, at); !status.ok()) return status;
        return out;
      }
      AppendReadable(out, pdf.substr(at, xref + 1 - at));
      if (base::Status status = AppendCrossReference(out, pdf, xref + 1); !status.ok()) {
        return status;
      }
      return out;
    }
    const size_t object = pdf.rfind(" obj\n", stream);
    const size_t begin = object == std::string_view::npos || object < at ? at : object;
    const size_t data_start = stream + 10;
    const std::string_view dictionary = pdf.substr(begin, data_start - begin);
    const std::optional<size_t> length = DirectLength(dictionary);
    if (!length) return base::Status::Error("a stream without a direct /Length");
    if (*length > pdf.size() - data_start ||
        pdf.substr(data_start + *length, 10) != "\nendstream") {
      return base::Status::Error("a stream's /Length does not end at endstream: " +
                                 std::string(dictionary));
    }
    AppendReadable(out, pdf.substr(at, stream + 3 - at));  // Up to and with ">>\n".
    AppendStream(out, dictionary, pdf.substr(data_start, *length));
    at = data_start + *length + 1;  // "endstream" follows.
  }
}

std::string BlankRunFields(std::string pdf) {
  static const std::regex kPdfDate(R"(D:\d{14}Z)");
  static const std::regex kXmpDate(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
  static const std::regex kIdentifier(R"(/ID \[<[0-9a-fA-F]+> <[0-9a-fA-F]+>\])");
  pdf = std::regex_replace(pdf, kPdfDate, "D:00000000000000Z");
  pdf = std::regex_replace(pdf, kXmpDate, "0000-00-00T00:00:00Z");
  std::smatch match;
  std::string blanked;
  std::string::const_iterator from = pdf.cbegin();
  while (std::regex_search(from, pdf.cend(), match, kIdentifier)) {
    blanked.append(from, match[0].first);
    std::string id = match[0].str();
    for (size_t i = 5; i < id.size(); ++i) {
      if (std::isxdigit(static_cast<unsigned char>(id[i]))) id[i] = '0';
    }
    blanked += id;
    from = match[0].second;
  }
  blanked.append(from, pdf.cend());
  return blanked;
}

}  // namespace testing_support
