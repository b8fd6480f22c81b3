/*
 * Reserves space for a signature in a PDF's text and fills it in later. AppendSignatureDictionary
 * notes where its two blanks start in the text; SealSignature needs the complete file, because it
 * turns those positions into file offsets that count the held bytes too. The byte range goes in
 * before signing, as it lies within the signed bytes, and the signature goes in last.
 */
#include "pdfwriter/output/signature_placeholder.h"

#include <algorithm>

#include "base/hex.h"
#include "pdfwriter/output/document_metadata.h"
#include "pdfwriter/output/object_writer.h"

namespace pdf {
namespace {

// Room for "[0 a b c]" with offsets of up to 13 digits each.
constexpr size_t kByteRangeWidth = 48;

// Where byte `at` of the file's text lies in the whole file: after the held bytes put before it.
size_t FileOffset(const PdfFile& file, size_t at) {
  size_t offset = at;
  // Stopping at the first run past `at` relies on ascending order; a run exactly at `at` counts as
  // before it. With 500 bytes held at 200, text position 1000 is file offset 1500.
  for (const PdfFile::Held& held : file.held) {
    if (held.at > at) break;
    offset += held.bytes.size();
  }
  return offset;
}

// `pieces` without the file's bytes from `begin` to `end`.
std::vector<std::string_view> WithoutHole(const std::vector<std::string_view>& pieces,
                                          size_t begin, size_t end) {
  std::vector<std::string_view> kept;
  // One slot more, since a hole inside a single piece splits it in two.
  kept.reserve(pieces.size() + 1);
  size_t offset = 0;
  for (std::string_view piece : pieces) {
    const size_t piece_end = offset + piece.size();
    if (piece_end <= begin || offset >= end) {
      kept.push_back(piece);
    } else {
      if (offset < begin) kept.push_back(piece.substr(0, begin - offset));
      if (piece_end > end) kept.push_back(piece.substr(end - offset));
    }
    offset = piece_end;
  }
  return kept;
}

size_t FileSize(const std::vector<std::string_view>& pieces) {
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  return size;
}

}  // namespace

SignaturePlaceholder AppendSignatureDictionary(std::string& out, const SignatureFields& fields,
                                               long long time) {
  SignaturePlaceholder where;
  out.append("<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached /ByteRange ");
  where.byte_range_at = out.size();
  out.append("[").append(kByteRangeWidth - 2, ' ').append("]");
  out.append(" /Contents ");
  where.contents_at = out.size();
  where.room = fields.room;
  out.append("<").append(2 * fields.room, '0').append(">");
  out.append(" /M (").append(PdfDate(time)).append(")");
  if (!fields.reason.empty()) out.append(" /Reason ").append(PdfTextString(fields.reason));
  if (!fields.location.empty()) out.append(" /Location ").append(PdfTextString(fields.location));
  out.append(" >>");
  return where;
}

base::Status SealSignature(PdfFile& file, const SignBytes& sign) {
  const SignaturePlaceholder& where = file.signature;
  const size_t hole_begin = FileOffset(file, where.contents_at);
  // The 2 covers the angle brackets, which are left out of the signed bytes as well. With nothing
  // held, contents at 1000, room 100 and size 1500, the range is [0 1000 1202 298].
  const size_t hole_end = hole_begin + 2 * where.room + 2;
  const size_t size = FileSize(file.Pieces());
  std::string range = "[0 " + std::to_string(hole_begin) + " " + std::to_string(hole_end) + " " +
                      std::to_string(size - hole_end);
  // Padding before the bracket keeps the replacement as long as the blank, so no offset shifts.
  range.append(kByteRangeWidth - 1 - range.size(), ' ').append("]");
  file.text.replace(where.byte_range_at, kByteRangeWidth, range);

  base::Result<std::string> signature = sign(WithoutHole(file.Pieces(), hole_begin, hole_end));
  if (!signature.ok()) return signature.status();
  if (signature.value().size() > where.room) {
    return base::Status::Error("the signature (" + std::to_string(signature.value().size()) +
                               " bytes) is larger than its room (" + std::to_string(where.room) +
                               " bytes)");
  }
  std::string hex;
  hex.reserve(2 * where.room);
  base::AppendHexBytes(hex, signature.value());
  // The 1 steps over the opening "<"; after a shorter signature the remaining zeros stay as
  // padding.
  std::copy(hex.begin(), hex.end(), file.text.begin() + static_cast<long>(where.contents_at) + 1);
  return base::Status::Ok();
}

}  // namespace pdf
