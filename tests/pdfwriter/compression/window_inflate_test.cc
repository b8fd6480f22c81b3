/*
 * Checks a zlib-format decompressor that hands its output to a sink piece by piece, with zlib
 * itself as the judge. Zlib and Libdeflate compress the data that Sample makes, InflateInPieces
 * unpacks it into a Collect, and the text gathered there is compared with the data. Damaged or
 * hand-made streams go through ZlibAccepts as well, and both verdicts must agree. Random data
 * comes from a std::mt19937 with a fixed seed, passed along by reference, so the order of the
 * calls decides the data and a failing round can be repeated.
 */
#include "pdfwriter/compression/window_inflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace pdf {
namespace {

// Keeps what it is handed, and refuses more than `limit` bytes.
class Collect : public InflateSink {
 public:
  explicit Collect(size_t limit = SIZE_MAX) : limit_(limit) {}
  bool Take(std::string_view piece) override {
    ++pieces;
    text.append(piece);
    // The piece is kept before the limit is checked, so after a refusal `text` also holds the
    // piece that went past it.
    return text.size() <= limit_;
  }
  std::string text;
  int pieces = 0;

 private:
  size_t limit_;
};

std::string Zlib(const std::string& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
  // The bound depends on the settings given to deflateInit2, so it is asked for after that call.
  // With that much room, one deflate call with Z_FINISH completes the stream.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string Libdeflate(const std::string& data, int level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  std::string out(libdeflate_zlib_compress_bound(compressor, data.size()), '\0');
  out.resize(libdeflate_zlib_compress(compressor, data.data(), data.size(), out.data(), out.size()));
  libdeflate_free_compressor(compressor);
  return out;
}

// zlib's verdict: one complete stream with the right checksum and nothing after it.
bool ZlibAccepts(const std::string& data) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  unsigned char sink[65536];
  int result = Z_OK;
  // The output is thrown away, each round writing over the last. A cut stream ends in Z_BUF_ERROR
  // once its input is used up and no progress is possible.
  while (result == Z_OK) {
    stream.next_out = sink;
    stream.avail_out = sizeof sink;
    result = inflate(&stream, Z_NO_FLUSH);
    if (result == Z_BUF_ERROR) break;
  }
  inflateEnd(&stream);
  // inflate stops at the end of the stream and leaves what follows unread, so one extra byte shows
  // as an avail_in of 1.
  return result == Z_STREAM_END && stream.avail_in == 0;
}

// Inputs that exercise each kind of block and copy: text, runs of short patterns (the pixel runs
// that matches 2 to 7 bytes back copy), noise (stored and literal-heavy blocks), and enough of each
// to slide the window many times.
std::string Sample(int kind, size_t size, std::mt19937& random) {
  std::string out;
  out.reserve(size);
  while (out.size() < size) {
    switch (kind) {
      case 0: out += "Fit factor 476, pass; Normal Breathing 0.21% 8 steps. "; break;
      case 1: {
        // A pattern of 1 to 7 bytes is repeated 1 to 300 times, so a run is at most 2,100 bytes
        // long.
        const size_t period = 1 + random() % 7;
        std::string pattern;
        for (size_t i = 0; i < period; ++i) pattern.push_back(static_cast<char>(random()));
        for (int i = 0, n = 1 + static_cast<int>(random() % 300); i < n; ++i) out += pattern;
        break;
      }
      default: out.push_back(static_cast<char>(random())); break;
    }
  }
  out.resize(size);
  return out;
}

TEST(InflateInPieces, GivesBackWhatEveryEncoderCompressed) {
  std::mt19937 random(7);
  int checked = 0;
  for (int kind = 0; kind < 3; ++kind) {
    // 70,000 bytes exceed the 65,535 that one stored block can hold, and 300,000 fill the 32 KiB
    // window about nine times.
    for (size_t size : {size_t{0}, size_t{1}, size_t{300}, size_t{70000}, size_t{300000}}) {
      const std::string data = Sample(kind, size, random);
      for (const std::string& stream :
           {Zlib(data, 0), Zlib(data, 1), Zlib(data, 9), Zlib(data, 6, Z_HUFFMAN_ONLY),
            Zlib(data, 6, Z_RLE), Zlib(data, 6, Z_FIXED), Libdeflate(data, 1), Libdeflate(data, 12)}) {
        Collect sink;
        ASSERT_TRUE(InflateInPieces(stream, sink)) << "kind " << kind << " size " << size;
        ASSERT_EQ(sink.text, data);
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 3 * 5 * 8);
}

TEST(InflateInPieces, HandsTheOutputOnInPiecesOf32KiBAtMost) {
  std::mt19937 random(3);
  const std::string data = Sample(0, 1 << 20, random);
  class Sizes : public InflateSink {
   public:
    bool Take(std::string_view piece) override {
      largest = std::max(largest, piece.size());
      return true;
    }
    size_t largest = 0;
  } sizes;
  ASSERT_TRUE(InflateInPieces(Zlib(data, 9), sizes));
  EXPECT_LE(sizes.largest, size_t{32768});  // the window
}

// Every damaged stream gets zlib's verdict: bits flipped, bytes cut off or added.
TEST(InflateInPieces, AgreesWithZlibOnDamagedStreams) {
  std::mt19937 random(11);
  int rejected = 0, accepted = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string data = Sample(round % 3, 50 + random() % 3000, random);
    const int level = static_cast<int>(random() % 10);
    std::string stream = round % 2 ? Zlib(data, level) : Libdeflate(data, 1 + level);
    // Half of the cases flip bits, since 2 and 3 share the default. A cut leaves 0 to size - 1
    // bytes, so it loses at least one. Two flips can hit the same bit and cancel out, which leaves
    // a good stream.
    switch (random() % 4) {
      case 0: stream.resize(random() % stream.size()); break;
      case 1: stream.push_back(static_cast<char>(random())); break;
      default:
        for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips) {
          stream[random() % stream.size()] ^= static_cast<char>(1 << (random() % 8));
        }
    }
    const bool zlib = ZlibAccepts(stream);
    Collect sink;
    ASSERT_EQ(InflateInPieces(stream, sink), zlib) << "round " << round;
    (zlib ? accepted : rejected)++;
  }
  // Flips in the data itself can leave a valid stream only by also matching the checksum.
  EXPECT_GT(rejected, 3500);
}

// `stream` with its header's first byte (method and window size) replaced, the check bits mended.
std::string WithMethodAndWindow(std::string stream, unsigned char method_and_window) {
  unsigned char flags = static_cast<unsigned char>(stream[1]) & 0xe0;
  // The two header bytes, read as a big-endian number, must be a multiple of 31. For 0x78 with
  // flags 0x80, 30848 leaves 3, so 28 is added and the flags become 0x9c. The outer remainder
  // turns 31 into 0 when nothing needs adding.
  flags = static_cast<unsigned char>(flags + (31 - (method_and_window * 256 + flags) % 31) % 31);
  stream[0] = static_cast<char>(method_and_window);
  stream[1] = static_cast<char>(flags);
  return stream;
}

// zlib lets a stream reach back 32 KiB whatever window size its header names.
TEST(InflateInPieces, TakesTheWindowSizeAsZlibDoes) {
  std::mt19937 random(9);
  const std::string data = Sample(2, 20000, random);
  const std::string repeated = data + data;  // Matches 20,000 bytes back.
  // These headers name windows of 256 bytes, 4 KiB and 32 KiB, so the distance of 20,000 exceeds
  // the first two.
  for (unsigned char method_and_window : {0x08, 0x48, 0x78}) {
    const std::string stream = WithMethodAndWindow(Zlib(repeated, 9), method_and_window);
    ASSERT_TRUE(ZlibAccepts(stream)) << int{method_and_window};
    Collect sink;
    EXPECT_TRUE(InflateInPieces(stream, sink)) << int{method_and_window};
    EXPECT_EQ(sink.text, repeated);
  }
}

TEST(InflateInPieces, RefusesWhatZlibRefuses) {
  const std::string good = Zlib("hello hello hello hello", 6);
  std::string wrong_checksum = good;
  wrong_checksum.back() ^= 1;
  std::string preset_dictionary = good;
  preset_dictionary[1] = static_cast<char>(preset_dictionary[1] | 0x20);
  // A fixed block whose first code is a match: distance 1 before any output.
  const std::string too_far_back("\x78\x9c\x03\x02\x00\x00\x00\x00\x01", 9);
  // Streams from WithMethodAndWindow have the right check bits, so only the method or the window
  // size can get them refused. Literals with zero bytes in them are given a length, since the
  // string would otherwise end at the first zero.
  struct Case {
    const char* name;
    std::string stream;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 2)},
      {"method 7", std::string("\x77\x9c") + good.substr(2)},
      {"method 7, check bits right", WithMethodAndWindow(good, 0x77)},
      {"a 64 KiB window", WithMethodAndWindow(good, 0x88)},
      {"check bits", std::string("\x78\x9d") + good.substr(2)},
      {"preset dictionary", preset_dictionary},
      {"wrong checksum", wrong_checksum},
      {"checksum cut", good.substr(0, good.size() - 1)},
      {"a byte after it", good + "x"},
      {"distance before the start", too_far_back},
      {"block type 3", std::string("\x78\x9c\x07\x00\x00\x00\x01", 7)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(ZlibAccepts(c.stream)) << c.name;
    Collect sink;
    EXPECT_FALSE(InflateInPieces(c.stream, sink)) << c.name;
  }
}

TEST(InflateInPieces, StopsWhenTheSinkRefuses) {
  std::mt19937 random(5);
  const std::string data = Sample(0, 1 << 20, random);
  Collect sink(100000);
  EXPECT_FALSE(InflateInPieces(Zlib(data, 6), sink));
  // Pieces of at most 32,768 bytes and a stop at the first refusal leave no more than 132,768
  // bytes here, far from the full 1,048,576.
  EXPECT_LT(sink.text.size(), size_t{200000});
}

}  // namespace
}  // namespace pdf
