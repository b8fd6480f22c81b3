// The parts of an archival document: the file identifier's digest, the metadata in both forms,
// pictures without transparency or CMYK, and what the writer adds to the file.
#include <gtest/gtest.h>

#include <string>

#include "base/file_io.h"
#include "pdfwriter/layout/document.h"
#include "pdfwriter/output/document_metadata.h"
#include "pdfwriter/images/image_decoder.h"
#include "pdfwriter/output/hex_string_replace.h"
#include "pdfwriter/output/md5.h"
#include "pdfwriter/images/opaque_picture.h"
#include "support/picture_files.h"
#include "support/count.h"

namespace pdf {
namespace {

// Tests the pieces of an archival file first on their own and then in a finished document.
// Digests, metadata strings, picture conversion and the hex string replacement are called directly
// on small fixed inputs. The document tests build a one-page file through Finished and search its
// raw bytes with Count, setting archival output against ordinary output of the same picture.
// Finished fixes the creation time, so equal input can give equal bytes.
const std::string kImages = std::string(GR_SOURCE_DIR) + "/tests/pdfwriter/fixtures/images/";

// A failed read is recorded as a test failure and gives an empty string, so value() is not called
// on an error and the calling test runs on with empty input.
std::string Fixture(const std::string& name) {
  base::Result<std::string> bytes = base::ReadFileBytes(kImages + name);
  EXPECT_TRUE(bytes.ok()) << bytes.error();
  return bytes.ok() ? bytes.value() : std::string();
}

using testing_support::Count;

TEST(Md5, KnownDigests) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234"
                   "567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
  // Pieces of awkward sizes across block boundaries give the digest of the whole.
  Md5 pieces;
  // 1001 pieces of 999 bytes make 999,999, and the single byte afterwards completes the million.
  // As 999 is 39 more than a multiple of 64, the start of a piece moves by 39 within the block
  // each time and passes through all 64 offsets.
  const std::string chunk(999, 'a');
  for (int i = 0; i < 1001; ++i) pieces.Update(chunk);
  pieces.Update(std::string(1, 'a'));
  EXPECT_EQ(HexDigits(pieces.Finish()), "7707d6ae4e027c70eea2a935c2296f21");  // A million 'a's.
}

TEST(DocumentMetadata, InfoAndXmpAgree) {
  const DocumentMetadata metadata{"Fit Test Log", "generate_report 9.9", 1717430400};
  EXPECT_EQ(PdfDate(metadata.time), "D:20240603160000Z");
  EXPECT_EQ(XmpDate(metadata.time), "2024-06-03T16:00:00Z");
  EXPECT_EQ(InfoDictionary(metadata),
            "<< /Title (Fit Test Log) /Producer (generate_report 9.9) /CreationDate "
            "(D:20240603160000Z) /ModDate (D:20240603160000Z) >>");
  const std::string xmp = XmpPacket(metadata);
  for (const char* part :
       {"<rdf:li xml:lang=\"x-default\">Fit Test Log</rdf:li>",
        "<xmp:CreateDate>2024-06-03T16:00:00Z</xmp:CreateDate>",
        "<xmp:ModifyDate>2024-06-03T16:00:00Z</xmp:ModifyDate>",
        "<pdf:Producer>generate_report 9.9</pdf:Producer>", "<pdfaid:part>1</pdfaid:part>",
        "<pdfaid:conformance>B</pdfaid:conformance>", "<?xpacket end=\"w\"?>"}) {
    EXPECT_NE(xmp.find(part), std::string::npos) << part;
  }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The three bytes in the begin attribute are the UTF-8 byte order mark.
  EXPECT_EQ(xmp.rfind("<?xpacket begin=\"\xEF\xBB\xBF\"", 0), 0u);
}

TEST(DocumentMetadata, OrdinaryInfoHasNoTitle) {
  // An empty title drops the key itself instead of writing an empty string, and time 0 counts as a
  // real moment, the start of 1970.
  EXPECT_EQ(InfoDictionary({"", "p", 0}),
            "<< /Producer (p) /CreationDate (D:19700101000000Z) /ModDate (D:19700101000000Z) >>");
}

TEST(DocumentMetadata, TextStrings) {
  EXPECT_EQ(PdfTextString("A (b) \\"), "(A \\(b\\) \\\\)");
  // FEFF marks big-endian UTF-16, then each character takes four digits: Z is 005A, ë is 00EB, the
  // space 0020 and Ж 0416.
  EXPECT_EQ(PdfTextString("Zoë Ж"), "<FEFF005A006F00EB00200416>");
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  EXPECT_EQ(PdfTextString("\xF0\x9F\x98\x80"), "<FEFFD83DDE00>");  // Beyond the BMP: a pair.
  // A bare ampersand would make the XML malformed, so the title must not appear in the packet as
  // typed.
  EXPECT_EQ(XmpPacket({"R&D <1>", "p", 0}).find("R&D"), std::string::npos);
}

TEST(OpaquePicture, AlphaIsCompositedOntoWhite) {
  Picture picture;
  picture.width = 3;
  picture.height = 1;
  picture.color_space = ColorSpace::kRGB;
  // The lengths here and below are needed because the samples hold zero bytes, at which a plain C
  // string would end.
  picture.pixels = std::string("\x00\x40\xC8" "\x00\x40\xC8" "\x00\x40\xC8", 9);
  picture.alpha = std::string("\x00\x80\xFF", 3);
  // For the middle pixel alpha is 128 of 255, so the sample 64 becomes (64 * 128 + 255 * 127) /
  // 255 = 159, which is 9F.
  CompositeOntoWhite(picture);
  EXPECT_TRUE(picture.alpha.empty());
  // Transparent shows the page, half-transparent is halfway to white, opaque is unchanged.
  EXPECT_EQ(picture.pixels, std::string("\xFF\xFF\xFF" "\x7F\x9F\xE3" "\x00\x40\xC8", 9));
}

TEST(OpaquePicture, CmykJpegBecomesRgbPixels) {
  base::Result<Picture> decoded = DecodePicture(Fixture("cmyk.jpg"), "jpeg");
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  Picture picture = decoded.value();
  // Without this the test could pass on a fixture that needed no conversion at all.
  ASSERT_EQ(picture.color_space, ColorSpace::kCMYK);
  ASSERT_TRUE(MakeOpaqueRgbOrGray(picture).ok());
  EXPECT_EQ(picture.color_space, ColorSpace::kRGB);
  // The samples now live in pixels; JPEG bytes left behind would still hold the CMYK picture.
  EXPECT_TRUE(picture.jpeg.empty());
  ASSERT_EQ(picture.pixels.size(), 16u * 8u * 3u);
  // The fixture is plain orange (255, 165, 0) saved as CMYK; JPEG's loss allows a few steps.
  const int orange[3] = {255, 165, 0};
  for (int c = 0; c < 3; ++c) {
    // Pixel 40 is column 8 of row 2 in a picture 16 wide, away from the edges. The cast matters
    // because char may be signed, and 255 would then read as -1.
    EXPECT_NEAR(static_cast<unsigned char>(picture.pixels[3 * 40 + c]), orange[c], 6) << c;
  }
}

TEST(OpaquePicture, OtherPicturesKeepTheirSamples) {
  base::Result<Picture> grey = DecodePicture(Fixture("gray.jpg"), "jpeg");
  ASSERT_TRUE(grey.ok());
  // The conversion works in place, so it gets a copy and the decoded picture stays for comparison.
  Picture picture = grey.value();
  ASSERT_TRUE(MakeOpaqueRgbOrGray(picture).ok());
  EXPECT_EQ(picture.jpeg, grey.value().jpeg);  // Passed through as the file it was.
}

// A one-page document with a logo of `image`, finished at a fixed time.
std::string Finished(const std::string& image, bool archival) {
  DocumentOptions options;
  // Set for both kinds of document, so that the ordinary one can be shown to leave it out.
  options.title = "Test Fit Report";
  options.archival = archival;
  Document doc(Orientation::kPortrait, options);
  doc.SetPictureReader(testing_support::ReadPicturesFromDisk());
  doc.SetCreationTime(1717430400);
  doc.AddPage();
  doc.Image(kImages + image, 10, 10, 100, 0);
  base::Result<std::string> bytes = doc.Finish();
  EXPECT_TRUE(bytes.ok()) << bytes.error();
  return bytes.ok() ? bytes.value() : std::string();
}

TEST(ArchivalDocument, CarriesMetadataOutputIntentAndIdentifier) {
  const std::string pdf = Finished("rgba.png", true);
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(Count(pdf, "/Type /Catalog /Pages 2 0 R /Metadata "), 1u);
  EXPECT_EQ(Count(pdf, "/Type /Metadata /Subtype /XML"), 1u);
  EXPECT_EQ(Count(pdf, "/OutputIntents ["), 1u);
  EXPECT_EQ(Count(pdf, "/S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1)"), 1u);
  EXPECT_EQ(Count(pdf, "/Title (Test Fit Report)"), 1u);
  // The same picture gives one soft mask in an ordinary document, so its transparency was removed
  // here.
  EXPECT_EQ(Count(pdf, "/SMask"), 0u);
  EXPECT_EQ(Count(pdf, " /ID [<"), 1u);
  // The identifier follows from the content alone: the same document gets the same one.
  EXPECT_EQ(pdf, Finished("rgba.png", true));
  EXPECT_NE(pdf.substr(pdf.find(" /ID")), Finished("gray8.png", true).substr(pdf.find(" /ID")));
}

TEST(ArchivalDocument, OrdinaryDocumentsHaveNoneOfIt) {
  const std::string pdf = Finished("rgba.png", false);
  for (const char* part : {"/Metadata", "/OutputIntents", "/Title", " /ID ["}) {
    EXPECT_EQ(Count(pdf, part), 0u) << part;
  }
  EXPECT_EQ(Count(pdf, "/SMask"), 1u);
}

TEST(ArchivalDocument, CmykLogoIsWrittenAsRgb) {
  // The ordinary document is the control: it shows that the logo really is CMYK before the
  // archival one is checked.
  EXPECT_EQ(Count(Finished("cmyk.jpg", false), "/DeviceCMYK"), 1u);
  const std::string pdf = Finished("cmyk.jpg", true);
  EXPECT_EQ(Count(pdf, "/DeviceCMYK"), 0u);
  // Converted samples are no longer the JPEG file's bytes, so its filter must go along with the
  // colour space.
  EXPECT_EQ(Count(pdf, "/DCTDecode"), 0u);
  EXPECT_EQ(Count(pdf, "/ColorSpace /DeviceRGB"), 1u);
}

TEST(HexStrings, TheMarkerIsReplacedOnGlyphBoundariesInsideHexStrings) {
  struct Case {
    const char* content;
    const char* expected;
    int count;
  };
  // Marker: glyphs 0A0B 0C0D; replacement: glyph 0033.
  const Case cases[] = {
      {"BT 1 2 Td <00010A0B0C0D> Tj ET\n", "BT 1 2 Td <00010033> Tj ET\n", 1},
      {"<0A0B0C0D0A0B0C0D>", "<00330033>", 2},
      {"<000A0B0C0D00>", "<000A0B0C0D00>", 0},  // Off the glyph boundary.
      {"(0A0B0C0D) <0001>", "(0A0B0C0D) <0001>", 0},  // Not a hexadecimal string.
      {"<0A0B> <0C0D>", "<0A0B> <0C0D>", 0},
  };
  for (const Case& c : cases) {
    std::string out;
    // A glyph is four digits. In the third case the marker starts two digits in, and replacing it
    // would tear two glyphs apart. The last case shows that a match may not span two strings.
    // Content without a match must still reach out whole.
    EXPECT_EQ(ReplaceInHexStrings(c.content, "0A0B0C0D", "0033", out), c.count) << c.content;
    EXPECT_EQ(out, c.expected) << c.content;
  }
}

}  // namespace
}  // namespace pdf
