#include "pdfwriter/output/md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Md5Case {
  std::string data;
  std::string digest;
};

// RFC 1321's test suite (appendix A.5).
const std::vector<Md5Case> kRfc1321Suite = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890123456789012345678901234567890"
     "1234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, GivesRfc1321sDigests) {
  for (const Md5Case& c : kRfc1321Suite) EXPECT_EQ(pdf::Md5Hex(c.data), c.digest) << c.data;
}

// The file identifier digests the file in the pieces it is written in: every split of the data,
// across the 64-byte blocks and the padding's boundary, gives the whole's digest.
TEST(Md5Test, DataInPiecesGivesTheWholesDigest) {
  std::string data;
  for (int i = 0; i < 200; ++i) data.push_back(static_cast<char>('a' + i % 26));
  const std::string whole = pdf::Md5Hex(data);
  for (size_t split : {1u, 55u, 56u, 63u, 64u, 65u, 128u, 199u}) {
    pdf::Md5 digest;
    digest.Update(std::string_view(data).substr(0, split));
    digest.Update(std::string_view(data).substr(split));
    EXPECT_EQ(pdf::HexDigits(digest.Finish()), whole) << split;
  }
}

}  // namespace
