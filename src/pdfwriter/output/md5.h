// MD5 digests (RFC 1321). Used for the file identifier of archival PDFs, where a digest of the
// document's own bytes gives the same identifier for the same document on every run and platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdf {

// Digests data given in any number of pieces; Finish() returns the 16-byte digest.
class Md5 {
 public:
  Md5();
  void Update(std::string_view data);
  std::array<uint8_t, 16> Finish();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 4> state_;
  uint64_t length_ = 0;  // Bytes taken so far.
  std::array<uint8_t, 64> pending_{};
  size_t pending_size_ = 0;
};

// The digest of `data` as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);
// The digest as hexadecimal digits.
std::string HexDigits(const std::array<uint8_t, 16>& digest);

}  // namespace pdf
