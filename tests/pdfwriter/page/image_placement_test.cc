// Placing pictures: type selection, proportions, errors, and one image object per file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "pdfwriter/layout/document.h"
#include "support/picture_files.h"
#include "support/page_reader.h"
#include "support/temp_dir.h"
#include "support/count.h"

namespace {

using testing_support::ReadPage;

// Places fixture pictures on a landscape page and checks the outcome in two ways: ReadPage gives
// back the position and size of what was drawn, and Count searches the finished file for image
// objects and filters. LandscapePage prepares the document in each test, with a reader that takes
// pictures from disk. Failures of Image do not come back to the caller but stay in the document,
// where HasError, FirstError and Finish report them.
std::string Fixture(const std::string& name) {
  return std::string(GR_SOURCE_DIR) + "/tests/pdfwriter/fixtures/placement/" + name;
}

// The picture reader is set before any picture is placed, and the page is added here because Image
// draws on the current page. Compression is off, which leaves the page content as plain text.
pdf::Document LandscapePage() {
  pdf::Document doc(pdf::Orientation::kLandscape);
  doc.SetPictureReader(testing_support::ReadPicturesFromDisk());
  doc.SetMargins(40, 40, 40);
  doc.SetCompression(false);
  doc.AddPage();
  return doc;
}

using testing_support::Count;

TEST(ImagePlacement, AZeroHeightKeepsThePictureProportions) {
  for (const char* name : {"wide.png", "wide.jpg", "wide.gif"}) {
    pdf::Document doc = LandscapePage();
    // Gives the document a known position, different from the picture's, to compare with after the
    // placement.
    doc.MoveTo(40, 109.3);
    // The height of 0 is worked out from the pixels: 100 * 200 / 400 = 50.
    doc.Image(Fixture(name), 709.89, 35, 100, 0);
    ASSERT_FALSE(doc.HasError()) << name << ": " << doc.FirstError().message();
    auto images = ReadPage(doc, 1).images;
    ASSERT_EQ(images.size(), 1u) << name;
    EXPECT_NEAR(images[0].x, 709.89, 1e-6) << name;
    EXPECT_NEAR(images[0].y, 35, 1e-6) << name;
    EXPECT_NEAR(images[0].w, 100, 1e-6) << name;
    EXPECT_NEAR(images[0].h, 50, 1e-6) << name;  // 400 x 200 pixels.
    EXPECT_EQ(doc.X(), 40) << name;               // The position does not move.
    EXPECT_EQ(doc.Y(), 109.3) << name;
  }
}

TEST(ImagePlacement, ThePixelSizeIsReadOnceAndAnErrorIsNotLatched) {
  pdf::Document doc = LandscapePage();
  base::Result<pdf::Size> size = doc.ImagePixelSize(Fixture("wide.png"));
  ASSERT_TRUE(size.ok()) << size.error();
  EXPECT_EQ(size.value().width, 400);
  EXPECT_EQ(size.value().height, 200);
  // A failed size query reports only through its own result, so a caller may ask about a doubtful
  // file and still finish the document. A failed Image call is kept instead.
  EXPECT_FALSE(doc.ImagePixelSize(Fixture("missing.png")).ok());
  EXPECT_FALSE(doc.HasError());
  doc.Image(Fixture("wide.png"), 40, 40, 100, 0);
  base::Result<std::string> pdf = doc.Finish();
  ASSERT_TRUE(pdf.ok());
  EXPECT_EQ(Count(pdf.value(), "/Subtype /Image"), 1u);
}

TEST(ImagePlacement, ImagesNeverBreakThePage) {
  pdf::Document doc = LandscapePage();
  // At 200 wide the picture is 100 high and reaches from 560 down to 660, past the 595.28 points
  // of a landscape A4 page. Flowing text would break there; a picture stays where it was put.
  doc.Image(Fixture("wide.png"), 40, 560, 200, 0);
  doc.Image(Fixture("wide.png"), 300, 100, 0, 30);  // A zero width follows the height.
  EXPECT_EQ(doc.PageCount(), 1);
  auto images = ReadPage(doc, 1).images;
  ASSERT_EQ(images.size(), 2u);
  EXPECT_NEAR(images[0].h, 100, 1e-6);
  // 30 * 400 / 200 = 60.
  EXPECT_NEAR(images[1].w, 60, 1e-6);
}

// The PNG, JPEG and GIF signatures name the decoder, whatever the name or the type argument say.
TEST(ImagePlacement, ThePictureTellsItsTypeWhateverItIsCalled) {
  testing_support::TempDir dir;
  const std::string png = base::ReadFileBytes(Fixture("wide.png")).value();
  const std::string jpeg = base::ReadFileBytes(Fixture("wide.jpg")).value();
  const std::string gif = base::ReadFileBytes(Fixture("wide.gif")).value();
  struct Case {
    std::string file;
    std::string bytes;
    std::string type;
  };
  // Several cases contradict the content on purpose. The last has a name and a type that are both
  // unsupported, yet it loads, because the GIF signature is looked at first.
  const std::vector<Case> cases = {
      {"logo.PNG", png, ""},
      {"logo.JPEG", jpeg, ""},
      {"logo.Jpg", jpeg, ""},
      {"logo.dat", png, "PNG"},
      {"logo", jpeg, "jpg"},
      {"logo.v2.png", png, ""},
      {"photo.png", jpeg, ""},
      {"logo.jpg", png, ""},
      {"logo.gif", png, "jpeg"},
      {"logo", gif, ""},
      {"logo.bmp", gif, "tiff"},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, since a latched error would carry over into the next one.
    pdf::Document doc = LandscapePage();
    doc.Image(dir.Write(c.file, c.bytes), 40, 40, 100, 0, c.type);
    EXPECT_FALSE(doc.HasError()) << c.file << ": " << doc.FirstError().message();
  }
}

TEST(ImagePlacement, PicturesThatCannotBePlacedLatchTheirError) {
  testing_support::TempDir dir;
  const std::string text_file = dir.Write("notes.png", "this is not a picture");
  const std::string folder = dir.File("folder.png");
  // A directory can be opened but not read, so the expected message begins with "read" and not
  // "open".
  std::filesystem::create_directory(folder);
  // The first 40 bytes keep the GIF signature, so the picture gets as far as the decoder and fails
  // there.
  const std::string truncated =
      dir.Write("cut.gif", base::ReadFileBytes(Fixture("wide.gif")).value().substr(0, 40));
  struct Case {
    std::string path;
    std::string type;
    std::string message;  // Empty: any message from the decoder.
  };
  // Only a file that is no known picture is taken by the type argument or its name.
  const std::string text = "this is not a picture";
  // The type argument goes before the extension: text named logo.png with type TIFF is refused as
  // tiff. Messages name the type in lower case, however it was written.
  const std::vector<Case> cases = {
      {dir.Write("logo", text), "",
       "image file has no extension and no type was specified: " + dir.File("logo")},
      {"", "", ""},
      {dir.Write("logo.BMP", text), "", "unsupported image type: bmp"},
      {dir.Write("logo.png", text), "TIFF", "unsupported image type: tiff"},
      {dir.Write("logo.gif", text), "", ""},
      {dir.File("missing.png"), "",
       "open " + dir.File("missing.png") + ": No such file or directory"},
      {folder, "", "read " + folder + ": Is a directory"},
      {text_file, "", "png: not a PNG file"},
      {truncated, "", ""},
  };
  for (const Case& c : cases) {
    pdf::Document doc = LandscapePage();
    doc.Image(c.path, 40, 40, 100, 0, c.type);
    ASSERT_TRUE(doc.HasError()) << c.path;
    if (!c.message.empty()) {
      EXPECT_EQ(doc.FirstError().message(), c.message);
    } else {
      EXPECT_FALSE(doc.FirstError().message().empty()) << c.path;
    }
    // A picture that failed leaves nothing on the page, and Finish then refuses to give a file
    // that would lack it.
    EXPECT_TRUE(ReadPage(doc, 1).images.empty()) << c.path;
    EXPECT_FALSE(doc.Finish().ok()) << c.path;
  }
}

// Memory running out while a picture is read stays memory running out when it is latched, so that
// the run ends with the one out-of-memory message instead of a save error naming the picture.
TEST(ImagePlacement, MemoryRunningOutWhileReadingAPictureIsLatchedAsSuch) {
  pdf::Document doc = LandscapePage();
  // Replaces the disk reader set by LandscapePage, so the fixture's path is passed on but the file
  // is not read.
  doc.SetPictureReader(
      [](const std::string&) -> base::Result<std::string> { return base::Status::OutOfMemory(); });
  doc.Image(Fixture("wide.png"), 40, 40, 100, 0);
  ASSERT_TRUE(doc.HasError());
  EXPECT_TRUE(doc.FirstError().out_of_memory());
  // The kind of error has to survive Finish as well, not only the latching.
  EXPECT_TRUE(doc.Finish().status().out_of_memory());
}

TEST(ImagePlacement, EachFileIsReadOnceAndWrittenOnce) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("logo.png", base::ReadFileBytes(Fixture("wide.png")).value());
  pdf::Document doc = LandscapePage();
  doc.Image(path, 40, 40, 100, 0);
  std::filesystem::remove(path);  // Later placements reuse what was read.
  doc.Image(path, 40, 200, 50, 0);
  doc.AddPage();
  doc.Image(path, 40, 40, 100, 0);
  // The file is gone by the second and third placements, so a second read would have failed and
  // been latched.
  ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();
  EXPECT_EQ(ReadPage(doc, 1).images.size(), 2u);
  EXPECT_EQ(ReadPage(doc, 2).images.size(), 1u);
  const std::string pdf = doc.Finish().value();
  // Three placements on two pages share one image object.
  EXPECT_EQ(Count(pdf, "/Subtype /Image"), 1u);
}

TEST(ImagePlacement, TransparencyBecomesASoftMaskAndJpegPassesThrough) {
  pdf::Document doc = LandscapePage();
  doc.Image(Fixture("alpha.png"), 40, 40, 40, 0);
  doc.Image(Fixture("wide.jpg"), 100, 40, 100, 0);
  doc.Image(Fixture("cmyk.jpg"), 300, 40, 30, 0);
  ASSERT_FALSE(doc.HasError()) << doc.FirstError().message();
  const std::string pdf = doc.Finish().value();
  EXPECT_EQ(Count(pdf, "/SMask "), 1u);
  // Both JPEG files keep their own compression, the CMYK one too, as this is not an archival
  // document; the PNG adds no such filter.
  EXPECT_EQ(Count(pdf, "/Filter /DCTDecode"), 2u);
  EXPECT_EQ(Count(pdf, "/ColorSpace /DeviceCMYK"), 1u);
  const std::string jpeg = base::ReadFileBytes(Fixture("wide.jpg")).value();
  EXPECT_NE(pdf.find(jpeg), std::string::npos);  // The file's bytes, untouched.
}

}  // namespace
