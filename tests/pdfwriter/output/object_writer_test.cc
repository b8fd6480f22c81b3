// A file whose objects are partly packed into object streams, as readers other than ours see it.
#include <gtest/gtest.h>

#include <string>

#include "pdfwriter/output/object_writer.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace pdf {
namespace {

// A whole file with packed objects: qpdf finds each through the cross-reference stream.
TEST(ObjectWriter, PackedObjectsAreFoundThroughACrossReferenceStream) {
  PdfFile file;
  ObjectWriter writer(file, 8, "1.7");  // The caller numbers objects 1 to 7.
  writer.Begin(1).append("<< /Type /Catalog /Pages 2 0 R >>");
  writer.End();
  writer.Begin(2).append("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>");
  writer.End();
  writer.Begin(3).append("<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
  writer.End();
  writer.Stream(4, "0 0 m 100 100 l S\n", false, "");
  const std::string first = "<< /Title (first packed) >>\n";
  const std::string second = "(second packed)\n";
  const std::string header = "5 0 6 " + std::to_string(first.size()) + "\n";
  const std::string objects = first + second;
  writer.Stream(7, header + objects, false,
                " /Type /ObjStm /N 2 /First " + std::to_string(header.size()));
  writer.Packed(5, 7, 0);
  writer.Packed(6, 7, 1);
  writer.Finish(1, 5);
  const testing_support::TempDir dir;
  const std::string path = dir.Write("packed.pdf", file.Join());
  EXPECT_EQ(file.text.find("\nxref\n"), std::string::npos);
  EXPECT_EQ(testing_support::RunTool("qpdf --check '" + path + "'").status, 0);
  EXPECT_NE(testing_support::RunTool("qpdf --show-object=6 '" + path + "'").text.find(
                "(second packed)"),
            std::string::npos);
  EXPECT_NE(testing_support::RunTool("qpdf --show-xref '" + path + "'").text.find(
                "5/0: compressed; stream = 7, index = 0"),
            std::string::npos);
}

}  // namespace
}  // namespace pdf
