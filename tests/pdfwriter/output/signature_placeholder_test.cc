// The signature placeholder: the byte range covers the whole file but the /Contents string, also
// where the file holds pieces kept elsewhere, and the signature lands in its room in place.
#include "pdfwriter/output/signature_placeholder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "pdfwriter/output/object_writer.h"

namespace pdf {
namespace {

// A file whose text holds held pieces (literals, which outlive it) before and after the signature
// dictionary.
PdfFile FileWithSignature(size_t room, std::string_view before, std::string_view after) {
  PdfFile file;
  file.text = "%PDF-1.4\nhead ";
  file.held.push_back({file.text.size(), before});
  file.text += "1 0 obj\n";
  file.signature = AppendSignatureDictionary(file.text, SignatureFields{"Für Akten", "", room},
                                             1717430400);
  file.text += "\nendobj\n";
  file.held.push_back({file.text.size(), after});
  file.text += "trailer\n%%EOF\n";
  return file;
}

TEST(SignaturePlaceholder, TheByteRangeLeavesOutOnlyTheContentsAndTheSignatureFillsItsRoom) {
  PdfFile file = FileWithSignature(8, "HELD-BEFORE", "HELD-AFTER");
  EXPECT_NE(file.text.find(" /Reason <FEFF"), std::string::npos);
  EXPECT_NE(file.text.find("/M (D:20240603160000Z)"), std::string::npos);
  std::string signed_bytes;
  base::Status sealed = SealSignature(file, [&](const std::vector<std::string_view>& pieces) {
    for (std::string_view piece : pieces) signed_bytes += piece;
    return base::Result<std::string>(std::string("\x01\xAB\xFF", 3));
  });
  ASSERT_TRUE(sealed.ok()) << sealed.message();
  const std::string whole = file.Join();
  std::smatch range;
  ASSERT_TRUE(std::regex_search(whole, range,
                                std::regex(R"(/ByteRange \[0 (\d+) (\d+) (\d+) *\] /Contents )")));
  const size_t hole = std::stoul(range[1]), resume = std::stoul(range[2]);
  EXPECT_EQ(whole.substr(hole, resume - hole), "<01ABFF0000000000>");
  EXPECT_EQ(resume + std::stoul(range[3]), whole.size());
  EXPECT_EQ(signed_bytes, whole.substr(0, hole) + whole.substr(resume));
  EXPECT_NE(signed_bytes.find("HELD-BEFORE"), std::string::npos);
  EXPECT_NE(signed_bytes.find("HELD-AFTER"), std::string::npos);
}

TEST(SignaturePlaceholder, ASignatureLargerThanItsRoomOrAFailedSignatureFailsTheSeal) {
  PdfFile file = FileWithSignature(2, "", "");
  base::Status large = SealSignature(file, [](const std::vector<std::string_view>&) {
    return base::Result<std::string>(std::string("abc"));
  });
  EXPECT_EQ(large.message(), "the signature (3 bytes) is larger than its room (2 bytes)");
  base::Status failed = SealSignature(file, [](const std::vector<std::string_view>&) {
    return base::Result<std::string>(base::Status::Error("no key"));
  });
  EXPECT_EQ(failed.message(), "no key");
}

}  // namespace
}  // namespace pdf
