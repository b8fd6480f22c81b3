#include "pdfwriter/compression/piecewise_inflate.h"

#include <libdeflate.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace pdf {
namespace {

// Deflate's limits: the longest code, the farthest distance, the longest match.
constexpr int kMaxCodeBits = 15;
constexpr size_t kMaxDistance = 32768;
constexpr size_t kMaxMatch = 258;

// Reads a deflate stream's bits, least significant first, 64 at a time. Past the end of the input
// it supplies zero bytes and counts them, so that decoding needs no end test per symbol; whether a
// stream used them is asked with Overrun().
class BitReader {
 public:
  BitReader(const uint8_t* begin, const uint8_t* end) : next_(begin), end_(end) {}

  // Tops the buffer up to at least 56 bits, enough for a length code, a distance code and their
  // extra bits.
  void Refill() {
    if (end_ - next_ >= 8) {
      // Whole bytes beyond the top of the buffer are loaded again by the next refill, into the
      // same places, so loading them early does no harm.
      bits_ |= LoadLittleEndian(next_) << count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      uint64_t byte = 0;
      if (next_ < end_) {
        byte = *next_++;
      } else {
        ++phantom_bytes_;
      }
      bits_ |= byte << count_;
      count_ += 8;
    }
  }

  uint32_t Peek(int n) const { return static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1)); }
  void Drop(int n) {
    bits_ >>= n;
    count_ -= n;
  }
  uint32_t Take(int n) {
    const uint32_t value = Peek(n);
    Drop(n);
    return value;
  }
  void AlignToByte() { Drop(count_ % 8); }

  // Whether bits past the end of the input were consumed.
  bool Overrun() const { return phantom_bytes_ * 8 > count_; }
  // The next unconsumed input byte, after AlignToByte() and only when !Overrun().
  const uint8_t* Position() const { return next_ + phantom_bytes_ - count_ / 8; }
  const uint8_t* End() const { return end_; }
  // Continues reading at `position`, forgetting what the buffer held.
  void RestartAt(const uint8_t* position) {
    next_ = position;
    bits_ = 0;
    count_ = 0;
    phantom_bytes_ = 0;
  }

 private:
  static uint64_t LoadLittleEndian(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
  }

  const uint8_t* next_;
  const uint8_t* end_;
  uint64_t bits_ = 0;
  int count_ = 0;
  int phantom_bytes_ = 0;
};

// A canonical Huffman code: codes up to kFastBits long are found with one table lookup, longer ones
// by walking the code lengths.
class HuffmanCode {
 public:
  static constexpr int kMaxSymbols = 288;

  // Which incomplete sets of lengths (codes left unused) are accepted: none for the code-length
  // code, a lone one-bit code (or no code at all) for literals and distances, any for the fixed
  // distance code, whose two unused codes are errors when met.
  enum class Incomplete { kRefused, kLoneOneBitCode, kAllowed };

  // False for an over-subscribed set of lengths and for an incomplete one `incomplete` refuses.
  // No lengths at all make a code that decodes nothing.
  bool Build(const uint8_t* lengths, int symbols, Incomplete incomplete) {
    counts_.fill(0);
    for (int i = 0; i < symbols; ++i) ++counts_[lengths[i]];
    counts_[0] = 0;
    int left = 1;
    int longest = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      left = (left << 1) - counts_[length];
      if (left < 0) return false;
      if (counts_[length] != 0) longest = length;
    }
    if (left > 0 && (incomplete == Incomplete::kRefused ||
                     (incomplete == Incomplete::kLoneOneBitCode && longest > 1))) {
      return false;
    }

    std::array<uint16_t, kMaxCodeBits + 2> offsets{};
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      offsets[length + 1] = offsets[length] + counts_[length];
    }
    for (int i = 0; i < symbols; ++i) {
      if (lengths[i] != 0) symbols_[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
    }
    FillFastTable();
    return true;
  }

  // The next symbol, or -1 for a bit pattern that is no code. Needs 15 bits in the reader.
  int Decode(BitReader& reader) const {
    const uint16_t entry = fast_[reader.Peek(kFastBits)];
    if (entry != 0) {
      reader.Drop(entry & 15);
      return entry >> 4;
    }
    uint32_t bits = reader.Peek(kMaxCodeBits);
    int code = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      code |= bits & 1;
      bits >>= 1;
      const int count = counts_[length];
      if (code - count < first) {
        reader.Drop(length);
        return symbols_[index + code - first];
      }
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  static constexpr int kFastBits = 10;

  // Each code up to kFastBits long fills every entry whose low bits are the code, read in stream
  // order (most significant code bit first); an entry is the symbol and the code length.
  void FillFastTable() {
    fast_.fill(0);
    int code = 0, index = 0;
    for (int length = 1; length <= kFastBits; ++length) {
      for (int i = 0; i < counts_[length]; ++i, ++code) {
        const uint16_t entry = static_cast<uint16_t>(symbols_[index++] << 4 | length);
        for (uint32_t at = Reversed(code, length); at < fast_.size(); at += 1u << length) {
          fast_[at] = entry;
        }
      }
      code <<= 1;
    }
  }

  static uint32_t Reversed(int code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i, code >>= 1) reversed = reversed << 1 | (code & 1);
    return reversed;
  }

  std::array<uint16_t, kMaxCodeBits + 1> counts_{};
  std::array<uint16_t, kMaxSymbols> symbols_{};
  std::array<uint16_t, 1 << kFastBits> fast_{};
};

// The last 32 KiB of output and what came since, handed to the sink (with its checksum taken) each
// time another 32 KiB is ready.
class Window {
 public:
  explicit Window(InflateSink& sink)
      : sink_(sink), bytes_(std::make_unique_for_overwrite<uint8_t[]>(kSize)) {}

  // Room for one more match; false when the sink refused what was handed to it.
  bool MakeRoom() {
    if (position_ < kSlideAt) return true;
    if (!Flush()) return false;
    std::memmove(bytes_.get(), bytes_.get() + position_ - kMaxDistance, kMaxDistance);
    position_ = flushed_ = kMaxDistance;
    return true;
  }

  void PutByte(uint8_t byte) {
    bytes_[position_++] = byte;
    ++produced_;
  }

  // Copies `length` bytes from `distance` back; false when that lies before the output's start.
  bool CopyMatch(size_t distance, size_t length) {
    if (distance > produced_) return false;
    uint8_t* out = bytes_.get() + position_;
    const uint8_t* from = out - distance;
    if (distance >= 16) {
      // Whole words at a time, each read from bytes already written; may write up to 15 bytes
      // past the match, into the slack, which later output overwrites.
      for (size_t i = 0; i < length; i += 16) std::memcpy(out + i, from + i, 16);
    } else if (distance >= 8) {
      for (size_t i = 0; i < length; i += 8) std::memcpy(out + i, from + i, 8);
    } else if (distance == 1) {
      std::memset(out, out[-1], length);
    } else {
      // A short repeating pattern (a run of pixels): its first 8 bytes stored over and over, a
      // whole number of patterns apart. Reading back bytes just stored instead would stall the
      // processor on every word.
      uint8_t pattern[8];
      for (size_t i = 0, j = 0; i < 8; ++i, j = j + 1 == distance ? 0 : j + 1) pattern[i] = from[j];
      const size_t step = distance * (8 / distance);
      for (size_t i = 0; i < length; i += step) std::memcpy(out + i, pattern, 8);
    }
    position_ += length;
    produced_ += length;
    return true;
  }

  // Copies stored bytes, in pieces that fit.
  bool CopyStored(const uint8_t* data, size_t length) {
    while (length > 0) {
      if (!MakeRoom()) return false;
      const size_t piece = std::min(length, kSlideAt + kMaxMatch - position_);
      std::memcpy(bytes_.get() + position_, data, piece);
      position_ += piece;
      produced_ += piece;
      data += piece;
      length -= piece;
    }
    return true;
  }

  // Hands on what has not been handed on yet.
  bool Flush() {
    const size_t size = position_ - flushed_;
    if (size == 0) return true;
    const uint8_t* piece = bytes_.get() + flushed_;
    adler_ = libdeflate_adler32(adler_, piece, size);
    flushed_ = position_;
    return sink_.Take(std::string_view(reinterpret_cast<const char*>(piece), size));
  }

  uint32_t Adler() const { return adler_; }

 private:
  // Output slides down once it passes 64 KiB; a match started below that fits, with 16 bytes
  // slack.
  static constexpr size_t kSlideAt = 2 * kMaxDistance;
  static constexpr size_t kSize = kSlideAt + kMaxMatch + 16;

  InflateSink& sink_;
  std::unique_ptr<uint8_t[]> bytes_;
  size_t position_ = 0;
  size_t flushed_ = 0;
  size_t produced_ = 0;
  uint32_t adler_ = 1;
};

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                                  15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the lengths of the code-length code.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// Inflates the deflate data of one zlib stream through a Window.
class Inflater {
 public:
  Inflater(const uint8_t* begin, const uint8_t* end, InflateSink& sink)
      : reader_(begin, end), window_(sink) {}

  bool Run() {
    bool last = false;
    while (!last) {
      reader_.Refill();
      last = reader_.Take(1) == 1;
      bool ok = false;
      switch (reader_.Take(2)) {
        case 0: ok = StoredBlock(); break;
        case 1: ok = FixedCodes() && CodedBlock(); break;
        case 2: ok = DynamicCodes() && CodedBlock(); break;
        default: break;
      }
      if (!ok || reader_.Overrun()) return false;
    }
    return window_.Flush();
  }

  // The checksum that must follow the deflate data; reading it is the last step.
  bool ChecksumMatches() {
    reader_.AlignToByte();
    if (reader_.Overrun()) return false;
    const uint8_t* at = reader_.Position();
    if (reader_.End() - at != 4) return false;
    const uint32_t stored = uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
    return stored == window_.Adler();
  }

 private:
  bool StoredBlock() {
    reader_.AlignToByte();
    reader_.Refill();
    const uint32_t length = reader_.Take(16);
    if (reader_.Take(16) != (~length & 0xffff) || reader_.Overrun()) return false;
    const uint8_t* data = reader_.Position();
    if (static_cast<size_t>(reader_.End() - data) < length) return false;
    if (!window_.CopyStored(data, length)) return false;
    reader_.RestartAt(data + length);
    return true;
  }

  bool FixedCodes() {
    std::array<uint8_t, 288> lengths;
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    std::array<uint8_t, 30> distance_lengths;
    distance_lengths.fill(5);
    return literals_.Build(lengths.data(), 288, HuffmanCode::Incomplete::kRefused) &&
           distances_.Build(distance_lengths.data(), 30, HuffmanCode::Incomplete::kAllowed);
  }

  bool DynamicCodes() {
    reader_.Refill();
    const int literal_count = static_cast<int>(reader_.Take(5)) + 257;
    const int distance_count = static_cast<int>(reader_.Take(5)) + 1;
    const int code_length_count = static_cast<int>(reader_.Take(4)) + 4;
    if (literal_count > 286 || distance_count > 30) return false;

    std::array<uint8_t, 19> code_length_lengths{};
    for (int i = 0; i < code_length_count; ++i) {
      reader_.Refill();
      code_length_lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(reader_.Take(3));
    }
    HuffmanCode code_lengths;
    if (!code_lengths.Build(code_length_lengths.data(), 19, HuffmanCode::Incomplete::kRefused)) {
      return false;
    }

    std::array<uint8_t, 286 + 30> lengths{};
    const int total = literal_count + distance_count;
    for (int i = 0; i < total;) {
      reader_.Refill();
      const int symbol = code_lengths.Decode(reader_);
      if (symbol < 0) return false;
      if (symbol < 16) {
        lengths[i++] = static_cast<uint8_t>(symbol);
        continue;
      }
      uint8_t repeated = 0;
      int times = 0;
      if (symbol == 16) {
        if (i == 0) return false;
        repeated = lengths[i - 1];
        times = 3 + static_cast<int>(reader_.Take(2));
      } else if (symbol == 17) {
        times = 3 + static_cast<int>(reader_.Take(3));
      } else {
        times = 11 + static_cast<int>(reader_.Take(7));
      }
      if (i + times > total) return false;
      std::fill(lengths.begin() + i, lengths.begin() + i + times, repeated);
      i += times;
    }
    if (lengths[256] == 0) return false;  // no end-of-block code
    return literals_.Build(lengths.data(), literal_count, HuffmanCode::Incomplete::kLoneOneBitCode) &&
           distances_.Build(lengths.data() + literal_count, distance_count,
                            HuffmanCode::Incomplete::kLoneOneBitCode);
  }

  bool CodedBlock() {
    for (;;) {
      if (!window_.MakeRoom() || reader_.Overrun()) return false;
      reader_.Refill();
      const int symbol = literals_.Decode(reader_);
      if (symbol < 0) return false;
      if (symbol < 256) {
        window_.PutByte(static_cast<uint8_t>(symbol));
        continue;
      }
      if (symbol == 256) return true;
      const size_t length_code = static_cast<size_t>(symbol - 257);
      if (length_code >= kLengthBase.size()) return false;
      const size_t length = kLengthBase[length_code] + reader_.Take(kLengthExtra[length_code]);
      const int distance_code = distances_.Decode(reader_);
      if (distance_code < 0 || distance_code >= static_cast<int>(kDistanceBase.size())) return false;
      const size_t distance = kDistanceBase[distance_code] + reader_.Take(kDistanceExtra[distance_code]);
      if (!window_.CopyMatch(distance, length)) return false;
    }
  }

  BitReader reader_;
  Window window_;
  HuffmanCode literals_;
  HuffmanCode distances_;
};

// The two-byte zlib header: deflate, a window of at most 32 KiB, no preset dictionary, and the
// check bits right.
bool ValidHeader(uint8_t method, uint8_t flags) {
  return (method & 15) == 8 && (method >> 4) <= 7 && (flags & 0x20) == 0 &&
         (method << 8 | flags) % 31 == 0;
}

}  // namespace

bool InflateInPieces(std::string_view data, InflateSink& sink) {
  const auto* begin = reinterpret_cast<const uint8_t*>(data.data());
  if (data.size() < 2 + 4 || !ValidHeader(begin[0], begin[1])) return false;
  Inflater inflater(begin + 2, begin + data.size(), sink);
  return inflater.Run() && inflater.ChecksumMatches();
}

}  // namespace pdf
