#include "pdfwriter/output/object_writer.h"

#include <algorithm>

#include "pdfwriter/compression/flate.h"
#include "pdfwriter/output/md5.h"

namespace pdf {
namespace {

// "0000001234 00000 n \n": an object's offset in ten digits, as every entry of the cross-reference
// table has. Written by hand: a long document has thousands, and a formatted print of each took
// longer than the rest of the table.
void AppendXrefEntry(std::string& out, uint64_t offset) {
  char entry[] = "0000000000 00000 n \n";
  for (int digit = 9; digit >= 0 && offset > 0; --digit, offset /= 10) {
    entry[digit] = static_cast<char>('0' + offset % 10);
  }
  out.append(entry, sizeof entry - 1);
}

constexpr uint64_t kPacked = uint64_t{1} << 63;

// Big-endian, `width` bytes at `at`: a field of a cross-reference stream entry. Returns its end.
char* PutField(char* at, uint64_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
    *at++ = static_cast<char>((value >> shift) & 0xFF);
  }
  return at;
}

}  // namespace

std::vector<std::string_view> PdfFile::Pieces() const {
  std::vector<std::string_view> pieces;
  pieces.reserve(2 * held.size() + 1);
  const std::string_view all = text;
  size_t from = 0;
  for (const Held& piece : held) {
    pieces.push_back(all.substr(from, piece.at - from));
    pieces.push_back(piece.bytes);
    from = piece.at;
  }
  pieces.push_back(all.substr(from));
  return pieces;
}

std::string PdfFile::Join() const {
  std::string joined;
  for (std::string_view piece : Pieces()) joined.append(piece);
  return joined;
}

ObjectWriter::ObjectWriter(PdfFile& out, int first_free, std::string_view version)
    : file_(out), out_(out.text), next_free_(first_free) {
  out_.append("%PDF-").append(version).append("\n%\xE2\xE3\xCF\xD3\n");  // Binary marker for transfer programs.
  offsets_.push_back(0);
}

std::string& ObjectWriter::Begin(int number) {
  if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1);
  offsets_[number] = Offset();
  out_.append(std::to_string(number)).append(" 0 obj\n");
  return out_;
}

void ObjectWriter::End() { out_.append("\nendobj\n"); }

void ObjectWriter::BeginStream(int number, size_t length, bool flate, std::string_view extra) {
  Begin(number).append("<< /Length ").append(std::to_string(length));
  if (flate) out_.append(kFlateFilterEntry);
  out_.append(extra).append(" >>\nstream\n");
}

void ObjectWriter::Stream(int number, std::string_view data, bool flate, std::string_view extra) {
  BeginStream(number, data.size(), flate, extra);
  out_.append(data).append("\nendstream");
  End();
}

void ObjectWriter::HeldStream(int number, std::string_view data, bool flate,
                              std::string_view extra) {
  BeginStream(number, data.size(), flate, extra);
  file_.held.push_back(PdfFile::Held{out_.size(), data});
  held_size_ += data.size();
  out_.append("\nendstream");
  End();
}

void ObjectWriter::HeldObjects(std::string_view objects,
                               const std::vector<std::pair<int, size_t>>& offsets) {
  const size_t start = Offset();
  for (const auto& [number, at] : offsets) {
    if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1);
    offsets_[number] = start + at;
  }
  file_.held.push_back(PdfFile::Held{out_.size(), objects});
  held_size_ += objects.size();
}

void ObjectWriter::Packed(int number, int stream, int index) {
  if (offsets_.size() <= static_cast<size_t>(number)) offsets_.resize(number + 1);
  offsets_[number] = kPacked | (static_cast<uint64_t>(stream) << 16) | static_cast<uint16_t>(index);
  any_packed_ = true;
}

void ObjectWriter::Finish(int root, int info, bool identify) {
  std::string id;
  if (identify) {
    Md5 digest;
    for (std::string_view piece : file_.Pieces()) digest.Update(piece);
    id = HexDigits(digest.Finish());
  }
  // The cross-reference stream is an object too: it takes the last number.
  const int xref_stream = any_packed_ ? Allocate() : 0;
  const size_t count = std::max(offsets_.size(), static_cast<size_t>(next_free_));
  offsets_.resize(count);
  const std::string trailer = TrailerEntries(count, root, info, id);
  if (xref_stream != 0) {
    FinishWithStream(count, trailer, xref_stream);
  } else {
    FinishWithTable(count, trailer);
  }
}

std::string ObjectWriter::TrailerEntries(size_t count, int root, int info,
                                         const std::string& id) const {
  std::string entries = "/Size " + std::to_string(count) + " /Root " + Ref(root) + " /Info " +
                        Ref(info);
  if (!id.empty()) entries.append(" /ID [<").append(id).append("> <").append(id).append(">]");
  return entries;
}

void ObjectWriter::FinishWithTable(size_t count, const std::string& trailer) {
  const size_t xref = Offset();
  out_.append("xref\n0 ").append(std::to_string(count)).append("\n0000000000 65535 f \n");
  for (size_t i = 1; i < count; ++i) AppendXrefEntry(out_, offsets_[i]);
  out_.append("trailer\n<< ").append(trailer).append(" >>\nstartxref\n");
  out_.append(std::to_string(xref)).append("\n%%EOF\n");
}

// Entries of three fields: type (0 free, 1 at an offset, 2 packed), then the offset or the object
// stream's number, then the generation or the index in the object stream.
void ObjectWriter::FinishWithStream(size_t count, const std::string& trailer, int number) {
  const size_t xref = Offset();
  offsets_[number] = xref;
  uint64_t largest = 0;
  for (uint64_t entry : offsets_) {
    largest = std::max(largest, entry & kPacked ? (entry & ~kPacked) >> 16 : entry);
  }
  int width = 1;
  while (width < 8 && (largest >> (8 * width)) != 0) ++width;
  // Written in place: a tagged log has over a million entries.
  std::string entries(count * static_cast<size_t>(width + 3), '\0');
  char* at = PutField(PutField(PutField(entries.data(), 0, 1), 0, width), 65535, 2);
  for (size_t i = 1; i < count; ++i) {
    const uint64_t entry = offsets_[i];
    const bool packed = (entry & kPacked) != 0;
    at = PutField(at, packed ? 2 : 1, 1);
    at = PutField(at, packed ? (entry & ~kPacked) >> 16 : entry, width);
    at = PutField(at, packed ? entry & 0xFFFF : 0, 2);
  }
  // Fields of the same kind line up every few bytes, so the fastest level compresses them well.
  FlateCompressor compressor(kPageLevel);
  std::string_view compressed;
  const bool flate = compressor.Compress(entries, compressed);
  const std::string extra = " /Type /XRef " + trailer + " /W [1 " + std::to_string(width) + " 2]";
  Stream(number, flate ? compressed : std::string_view(entries), flate,
         extra);
  out_.append("startxref\n").append(std::to_string(xref)).append("\n%%EOF\n");
}

std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

}  // namespace pdf
