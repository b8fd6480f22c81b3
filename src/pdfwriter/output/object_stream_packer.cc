/*
 * Gathers small PDF objects as text, either plain in one buffer or packed. A packed object adds
 * its number and offset to a header and its text to a body; sealing joins the two into a stream
 * for later compression. Only the last stream may be sealed short, since lookup by position counts
 * on full ones before it.
 */
#include "pdfwriter/output/object_stream_packer.h"

#include <charconv>

namespace pdf {
namespace {

void AppendInt(std::string& out, long long value) {
  // A 64-bit value takes at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

}  // namespace

std::string& ObjectStreamPacker::Begin(int number) {
  if (packed_) {
    if (!stream_header_.empty()) stream_header_.push_back(' ');
    AppendInt(stream_header_, number);
    stream_header_.push_back(' ');
    AppendInt(stream_header_, static_cast<long long>(stream_body_.size()));
    // The stream's number is given out when it is sealed; Packed() finds it then.
    packed_numbers_.push_back(number);
    return stream_body_;
  }
  offsets_.emplace_back(number, objects_.size());
  AppendInt(objects_, number);
  objects_.append(" 0 obj\n");
  return objects_;
}

void ObjectStreamPacker::End(int& next_free) {
  if (!packed_) {
    objects_.append("\nendobj\n");
    return;
  }
  stream_body_.push_back('\n');
  if (++stream_count_ == kObjectsPerStream) Seal(next_free);
}

void ObjectStreamPacker::Seal(int& next_free) {
  if (stream_count_ == 0) return;
  ObjectStream& stream = streams_.emplace_back();
  stream.number = next_free++;
  stream.count = stream_count_;
  // The extra byte is the newline after the header; offsets count from the body's start.
  stream.first = stream_header_.size() + 1;
  stream.text.reserve(stream.first + stream_body_.size());
  stream.text.append(stream_header_).append("\n").append(stream_body_);
  stream_header_.clear();
  stream_body_.clear();
  stream_count_ = 0;
}

// Position 4500 gives stream 4500 / 2000 = 2, index 500.
ObjectStreamPacker::PackedObject ObjectStreamPacker::Packed(size_t position) const {
  const size_t stream = position / kObjectsPerStream;
  return PackedObject{packed_numbers_[position],
                      stream < streams_.size() ? streams_[stream].number : 0,
                      static_cast<int>(position % kObjectsPerStream)};
}

void ObjectStreamPacker::HandOverSealedStreams(const CompressJob& compress) {
  for (; handed_over_ < streams_.size(); ++handed_over_) {
    // Appending to the deque moves no element, so the job's pointer stays valid while more streams
    // are sealed.
    ObjectStream& stream = streams_[handed_over_];
    // Moved out, buffer and all: the text is the job's now.
    compress(std::move(stream.text), &stream.compressed);
    std::string().swap(stream.text);
  }
}

}  // namespace pdf
