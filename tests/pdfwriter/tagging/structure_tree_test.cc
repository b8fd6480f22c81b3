// The structure tree's objects: packed into object streams a batch at a time (each handed over to
// be compressed once, the last one at Finish), or written plain for files without object streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pdfwriter/tagging/structure_tree.h"

namespace pdf::tagging {
namespace {

// A table of `rows` rows of `cells` cells on one page, each cell one marked-content sequence.
void DrawTable(StructureTree& tree, int rows, int cells) {
  tree.OpenPage();
  const ElementId document = tree.Open(0, "Document", {});
  const ElementId table = tree.Open(document, "Table", {});
  for (int r = 0; r < rows; ++r) {
    const ElementId row = tree.Open(table, "TR", {});
    for (int c = 0; c < cells; ++c) {
      const ElementId cell = tree.Open(row, "TD", {});
      tree.AddContent(cell);
      tree.Close(cell);
    }
    tree.Close(row);
  }
  tree.Finish();
}

std::vector<int> HandOver(StructureTree& tree) {
  std::vector<int> counts;
  tree.Objects().HandOverSealedStreams([&counts](std::string_view text, std::string* out) {
    *out = std::string(text);  // Stored, not compressed: enough to see what was handed over.
    counts.push_back(static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1);
  });
  return counts;
}

TEST(StructureTree, PackedObjectsGoInStreamsHandedOverOnceEach) {
  StructureTree tree(10, true);
  DrawTable(tree, 450, 9);  // 450 rows, 4,050 cells, the page's parent array: 4,503 objects.
  const std::vector<int> counts = HandOver(tree);
  EXPECT_EQ(counts, (std::vector<int>{2000, 2000, 503}));
  EXPECT_TRUE(HandOver(tree).empty());
  EXPECT_TRUE(tree.Objects().PlainObjects().empty());
  ASSERT_EQ(tree.Objects().PackedCount(), 4503u);
  // Every element and array is in exactly one stream, at its place there.
  const auto& streams = tree.Objects().Streams();
  for (size_t i = 0; i < tree.Objects().PackedCount(); ++i) {
    const pdf::ObjectStreamPacker::PackedObject object = tree.Objects().Packed(i);
    EXPECT_EQ(object.stream, streams[i / 2000].number);
    EXPECT_EQ(object.index, static_cast<int>(i % 2000));
  }
  EXPECT_LT(streams.back().number, tree.NextFree());
}

TEST(StructureTree, ObjectsKeptPlainAreNumberedObjectsOfTheirOwn) {
  StructureTree tree(10, true);
  tree.KeepObjectsPlain();
  DrawTable(tree, 2, 3);
  EXPECT_TRUE(HandOver(tree).empty());
  EXPECT_EQ(tree.Objects().PackedCount(), 0u);
  // Cells, rows, table, document, array.
  EXPECT_EQ(tree.Objects().PlainObjectOffsets().size(), 2u * 3 + 2 + 2 + 1);
  EXPECT_NE(tree.Objects().PlainObjects().find(" 0 obj\n<</S/TD/P "), std::string::npos);
}

// An element of many kids, or a long type, is written whole: short ones take a faster path.
TEST(StructureTree, AnElementIsWrittenWholeHoweverManyItsKids) {
  for (const int cells : {1, 9, 30, 31, 32, 40, 200}) {
    StructureTree tree(1000000000, true);  // Ten-digit numbers, the longest.
    tree.KeepObjectsPlain();
    tree.OpenPage();
    const ElementId row = tree.Open(0, "TR", {});
    std::vector<ElementId> kids;
    for (int c = 0; c < cells; ++c) {
      kids.push_back(tree.Open(row, "TD", {}));
      tree.AddContent(kids.back());
      tree.Close(kids.back());
    }
    tree.Close(row);
    const std::string& objects = tree.Objects().PlainObjects();
    const size_t at = objects.find(std::to_string(row) + " 0 obj\n");
    ASSERT_NE(at, std::string::npos) << cells;
    std::string expected = "<</S/TR/P " + std::to_string(tree.RootNumber()) + " 0 R/K";
    expected += cells > 1 ? "[" : " ";
    for (int c = 0; c < cells; ++c) {
      expected += (c > 0 ? " " : "") + std::to_string(kids[c]) + " 0 R";
    }
    expected += cells > 1 ? "]>>" : ">>";
    EXPECT_EQ(objects.substr(objects.find('\n', at) + 1, expected.size()), expected) << cells;
  }
  StructureTree tree(10, true);
  tree.KeepObjectsPlain();
  tree.OpenPage();
  const std::string long_type(600, 'X');
  tree.Close(tree.Open(0, long_type, {}));
  EXPECT_NE(tree.Objects().PlainObjects().find("<</S/" + long_type + "/P 10 0 R>>"), std::string::npos);
}

// An element its owner writes (a form field's) joins the open document element as its last kid,
// or the root when no element is open; either way it takes a number of the tree's own.
TEST(StructureTree, AnElementWrittenByItsOwnerJoinsTheDocumentElementOrTheRoot) {
  StructureTree tree(10, false);
  tree.OpenPage();
  const ElementId document = tree.Open(0, "Document", {});
  const ElementId paragraph = tree.Open(document, "P", {});
  tree.AddContent(paragraph);
  tree.Close(paragraph);
  const StructureTree::OwnElement field = tree.AddOwnElement();
  EXPECT_EQ(field.parent, document);
  EXPECT_GT(field.number, paragraph);
  EXPECT_LT(field.number, tree.NextFree());
  tree.Finish();
  const std::string expected = std::to_string(document) + " 0 obj\n<</S/Document/P 10 0 R/K[" +
                               std::to_string(paragraph) + " 0 R " + std::to_string(field.number) +
                               " 0 R]>>";
  EXPECT_NE(tree.Objects().PlainObjects().find(expected), std::string::npos)
      << tree.Objects().PlainObjects();
  EXPECT_EQ(tree.RootKids(), std::to_string(document) + " 0 R");

  StructureTree empty(10, false);
  empty.OpenPage();
  const StructureTree::OwnElement alone = empty.AddOwnElement();
  EXPECT_EQ(alone.parent, 10);
  EXPECT_EQ(empty.RootKids(), std::to_string(alone.number) + " 0 R");
}

}  // namespace
}  // namespace pdf::tagging
