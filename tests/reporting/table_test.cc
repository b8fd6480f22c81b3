/*
 * Turns comma-separated text into rows of fields by several routes and checks that they agree:
 * ReadTable, TextTable::Parse, and a TextTable built from a finished Table. ReadTableArgument
 * loads an argument, either inline text or a file's path, and passes the text to ReadTable, while
 * AsRows copies a TextTable into a Table so that one expected value serves both forms. Further
 * tests pin the field limits, the wording of errors, lookup by index and the line numbers kept
 * when blank lines are skipped.
 */
#include "reporting/table.h"

#include "reporting/text_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/read_source.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

// The table of a test data argument, read the way run control reads it.
base::Result<Table> ReadTableArgument(const std::string& argument) {
  // A load failure returns here before parsing, so the caller sees the reader's own error text and
  // not an empty table.
  base::Result<std::string> text = testing_support::ReadDataArgument(argument);
  if (!text.ok()) return text.status();
  return ReadTable(text.value());
}

using testing_support::TempDir;

// Gives each field a string of its own so that the result compares with a Table by ==. A row
// without fields stays as an empty Row, which the test with {} between two rows relies on.
Table AsRows(const TextTable& views) {
  Table rows;
  for (size_t r = 0; r < views.size(); ++r) {
    Row& row = rows.emplace_back();
    for (size_t c = 0; c < views[r].size(); ++c) row.emplace_back(views[r][c]);
  }
  return rows;
}

struct TextCase {
  const char* name;
  std::string text;
  Table expected;
};

// A quote groups only when it opens the field and its partner is followed by a comma or the line's
// end. Otherwise the quotes are plain text and commas cut as usual: "a"b,c gives "a"b and c.
TEST(ReadTableTest, SplitsTextIntoRowsAndFields) {
  // A line that starts with exactly ppe: loses that marker and whatever follows the next colon, so
  // ppe:a,b:c,d gives a and b. With a blank before it, in upper case or further along the line,
  // the marker stays as text.
  const std::vector<TextCase> cases = {
      {"two letters", "a,b", {{"a", "b"}}},
      {"empty pieces are fields", ",x,,", {{"", "x", "", ""}}},
      {"final LF gives no row", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"lines of blanks give no row", "a,b\n   \n\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"a tab is content", "a,b\n\t\n", {{"a", "b"}, {"\t"}}},
      {"fields keep their blanks", " x , y ", {{" x ", " y "}}},
      {"a quoted field keeps its commas", "\"a,b\",c", {{"a,b", "c"}}},
      {"a spreadsheet's first row",
       "\"Rivera, Jr.\",Ana,Welder,\"Harbor Fabrication, Inc.\",PFT-31002",
       {{"Rivera, Jr.", "Ana", "Welder", "Harbor Fabrication, Inc.", "PFT-31002"}}},
      {"a doubled quote is one quote", "\"say \"\"hi\"\", then go\",x",
       {{"say \"hi\", then go", "x"}}},
      {"an empty quoted field", "a,\"\",b,\"\"", {{"a", "", "b", ""}}},
      {"quoted fields on a later line only", "a,b\nc,\"d,e\"\nf,g",
       {{"a", "b"}, {"c", "d,e"}, {"f", "g"}}},
      {"a quote inside a field is text", "ab\"c,d\"", {{"ab\"c", "d\""}}},
      {"an unclosed quote reads as today", "\"a,b,c", {{"\"a", "b", "c"}}},
      {"text after the closing quote reads as today", "\"a\"b,c", {{"\"a\"b", "c"}}},
      {"a blank before the quote reads as today", " \"a,b\"", {{" \"a", "b\""}}},
      {"quotes do not join lines", "\"a\nb\",c", {{"\"a"}, {"b\"", "c"}}},
      {"ppe items may be quoted", "x,1\nppe:\"gloves, nitrile\",mask",
       {{"x", "1"}, {"gloves, nitrile", "mask"}}},
      {"a quoted field past the kept starts",
       "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,\"18,x\",19",
       {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
         "17", "18,x", "19"}}},
      {"inline CR LF loses its CR", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"inline CR inside a field goes too", "a,b\rc", {{"a", "bc"}}},
      {"ppe line keeps its item list", "h,1\nppe:gloves,mask", {{"h", "1"}, {"gloves", "mask"}}},
      {"ppe item list ends at the second colon", "x,1\nppe:a,b:c,d", {{"x", "1"}, {"a", "b"}}},
      {"the marker inside a line is ordinary text",
       "x,1\nitems:one,two:ppe:",
       {{"x", "1"}, {"items:one", "two:ppe:"}}},
      {"a note naming ppe is ordinary text",
       "x,1\nSmith,John,100,318,0.31%,Pass,checked; ppe: glasses reviewed",
       {{"x", "1"},
        {"Smith", "John", "100", "318", "0.31%", "Pass", "checked; ppe: glasses reviewed"}}},
      {"a blank before the marker makes it text", "x,1\n ppe:a,b", {{"x", "1"}, {" ppe:a", "b"}}},
      {"a bare ppe marker is one empty field", "x,1\nppe:", {{"x", "1"}, {""}}},
      {"upper-case PPE is no marker", "x,1\nPPE:a,b", {{"x", "1"}, {"PPE:a", "b"}}},
      {"a comma makes a line non-blank", " ,\n", {{" ", ""}}},
      // Commas are found a word at a time: bytes one bit away from a comma, and commas on either
      // side of a word's end, must come out exactly.
      {"near-commas and commas at word ends",
       "+-.\xac\x0c\x6c<,,-(abcdefgh,ij\xac\x2d,k",
       {{"+-.\xac\x0c\x6c<", "", "-(abcdefgh", "ij\xac-", "k"}}},
  };
  for (const TextCase& c : cases) {
    base::Result<Table> table = ReadTableArgument(c.text);
    ASSERT_TRUE(table.ok()) << c.name << ": " << table.error();
    EXPECT_EQ(table.value(), c.expected) << c.name;
    // The list reports' one-buffer table sees the same rows and fields.
    base::Result<TextTable> views = TextTable::Parse(c.text);
    ASSERT_TRUE(views.ok()) << c.name;
    // Parse was given the raw text, not the result of ReadDataArgument, so the cases with a CR
    // show that the parser itself drops it.
    EXPECT_EQ(AsRows(views.value()), c.expected) << c.name;
    // This route starts from finished fields, so a field such as a,b must come back whole, not
    // split or unquoted a second time.
    EXPECT_EQ(AsRows(TextTable(c.expected)), c.expected) << c.name;
  }
}

// A comma makes the argument inline text even when it looks like an absolute path, so the result
// is one row of two fields and not an open error.
TEST(ReadTableTest, PathWithCommaIsTakenAsText) {
  base::Result<Table> table = ReadTableArgument("/no/such,dir/t1.csv");
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(table.value(), (Table{{"/no/such", "dir/t1.csv"}}));
}

TEST(ReadTableTest, FileWithCrLfReadsLikeLf) {
  TempDir dir;
  std::string lf = dir.Write("lf.csv", "a,b\n c ,d\n\nppe:x,y\n");
  std::string crlf = dir.Write("crlf.csv", "a,b\r\n c ,d\r\n\r\nppe:x,y\r\n");
  base::Result<Table> from_lf = ReadTableArgument(lf);
  base::Result<Table> from_crlf = ReadTableArgument(crlf);
  ASSERT_TRUE(from_lf.ok());
  ASSERT_TRUE(from_crlf.ok());
  EXPECT_EQ(from_lf.value(), (Table{{"a", "b"}, {" c ", "d"}, {"x", "y"}}));
  EXPECT_EQ(from_crlf.value(), from_lf.value());
}

// The three bytes stay, so code that compares the first field with a plain name will not match. In
// the literal, \xBF ends before n because n is no hex digit; a name starting with a to f would
// need a split literal.
TEST(ReadTableTest, ByteOrderMarkStaysInFirstField) {
  TempDir dir;
  base::Result<Table> table = ReadTableArgument(dir.Write("bom.csv", "\xEF\xBB\xBFname,1"));
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(table.value()[0][0], "\xEF\xBB\xBFname");
}

// No rows is a success, not an error. A line of blanks before a CR LF counts as blank too.
TEST(ReadTableTest, EmptyOrBlankFileGivesEmptyTable) {
  TempDir dir;
  for (const char* content : {"", "\n\n", "   \r\n  \n"}) {
    base::Result<Table> table = ReadTableArgument(dir.Write("blank.csv", content));
    ASSERT_TRUE(table.ok());
    EXPECT_TRUE(table.value().empty()) << "content: \"" << content << "\"";
  }
}

TEST(ReadTableTest, MissingFileReportsTheSystemError) {
  TempDir dir;
  std::string path = dir.File("missing.csv");
  base::Result<Table> table = ReadTableArgument(path);
  ASSERT_FALSE(table.ok());
  EXPECT_EQ(table.error(), "open " + path + ": No such file or directory");
}

// Data is refused before its table is built when a row, or the whole, holds more fields than the
// limits allow; at the limits it is read.
TEST(ReadTableTest, FieldLimitsAreCheckedBeforeTheTableIsBuilt) {
  // A row of n fields needs n - 1 commas. The count must be at least 1, since 0 would wrap around
  // in size_t.
  auto row_of = [](size_t fields) { return std::string(fields - 1, ',') + "\n"; };
  struct Case {
    std::string text;
    std::string error;  // Empty: read.
  };
  // The total limit itself is far too large for a test's table: a smaller one shows the rule.
  const FieldLimits limits{kMaxFieldsPerRow, 5 * kMaxFieldsPerRow};
  // Five full rows of 1000 fields reach the total limit of 5000 exactly, so the single x added in
  // the last case is the field that breaks it.
  std::string at_total;
  for (size_t i = 0; i < limits.total / kMaxFieldsPerRow; ++i) at_total += row_of(kMaxFieldsPerRow);
  // The row of 2000001 fields breaks both limits, and the expected text shows that the row limit
  // is the one reported.
  const std::vector<Case> cases = {
      {"a,b\n" + row_of(kMaxFieldsPerRow), ""},
      {"a,b\n" + row_of(kMaxFieldsPerRow + 1), "line 2 has 1001 fields, more than the limit of 1000 a row"},
      {std::string(200'000'000 / 100, ','), "line 1 has 2000001 fields, more than the limit of 1000 a row"},
      {at_total, ""},
      {at_total + "x\n", "the data has more than 5000 fields, the limit"},
  };
  for (const Case& c : cases) {
    base::Result<Table> table = ReadTable(c.text, limits);
    if (c.error.empty()) {
      EXPECT_TRUE(table.ok()) << table.error();
    } else {
      ASSERT_FALSE(table.ok());
      EXPECT_EQ(table.error(), c.error);
      // A limit failure is marked as refused on the status as well as described in its text.
      EXPECT_TRUE(table.status().refused());
    }
  }
}

// The table keeps where each row starts and ends; a row finds its fields when it is read, the
// first sixteen at once and any after them by looking on from there.
TEST(TextTableTest, RowsOfAnyWidthGiveEveryFieldExactly) {
  // The widths lie on both sides of sixteen, where the way of finding fields changes, and end at
  // the limit of 1000 a row.
  for (size_t width : {1, 2, 15, 16, 17, 18, 40, 1000}) {
    Row row;
    std::string line;
    for (size_t i = 0; i < width; ++i) {
      // Fields 3, 8, 13, 18 and so on are empty, so empty fields occur both among the first
      // sixteen and after them. Field 0 is f0, which keeps the line from being blank.
      row.push_back(i % 5 == 3 ? "" : "f" + std::to_string(i));
      line += (i > 0 ? "," : "") + row.back();
    }
    // The same line is read once with an LF after it and once ending at the end of the data.
    base::Result<TextTable> table = TextTable::Parse("a,b\n" + line + "\n\n" + line);
    ASSERT_TRUE(table.ok()) << width;
    EXPECT_EQ(AsRows(table.value()), (Table{{"a", "b"}, row, row})) << width;
    // An empty row survives when the table is built from rows, though text cannot express one: a
    // blank line gives no row.
    EXPECT_EQ(AsRows(TextTable(Table{row, {}, row})), (Table{row, {}, row})) << width;
  }
}

// A row with fewer fields than the reader needs is refused while the fields are counted.
TEST(TextTableTest, RowsShorterThanNeededAreRefusedNamingTheirLine) {
  FieldLimits limits;
  limits.at_least = 3;
  EXPECT_TRUE(TextTable::Parse("a,b,c\nd,e,f,g\n", limits).ok());
  base::Result<TextTable> short_row = TextTable::Parse("a,b,c\n\nd,e\n", limits);
  ASSERT_FALSE(short_row.ok());
  EXPECT_EQ(short_row.error(), "line 3 has 2 fields, the report needs at least 3");
}

TEST(ReadTableTest, OnlyRegularFilesWithinTheLimitAreRead) {
  TempDir dir;
  const std::string huge = dir.Write("huge.csv", "");
  // Extending the empty file with truncate gives it a size one byte over the limit without writing
  // that much data.
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(kMaxDataBytes + 1)), 0);
  EXPECT_EQ(testing_support::ReadDataArgument(huge).error(),
            "read " + huge + ": file too large: 268435457 bytes, the limit is 268435456 bytes");
  EXPECT_EQ(testing_support::ReadDataArgument("/dev/zero").error(),
            "read /dev/zero: not a regular file (a character device)");
}

TEST(GetAtTest, ReturnsFieldOrRangeError) {
  // Seven fields make 6 the last index, and 7 the first one refused.
  Row row = {"a", "b", "c", "d", "e", "f", "g"};
  base::Result<std::string> inside = GetAt(row, 6);
  ASSERT_TRUE(inside.ok());
  EXPECT_EQ(inside.value(), "g");

  base::Result<std::string> outside = GetAt(row, 7);
  ASSERT_FALSE(outside.ok());
  EXPECT_EQ(outside.error(), "index out of range [7] with length 7");
  EXPECT_EQ(GetAt(Row{}, 0).error(), "index out of range [0] with length 0");
}

TEST(ReadNumberedTableTest, CountsEveryLineBlankOnesIncluded) {
  const NumberedTable table = ReadNumberedTable("a,b\n\n   \r\nc,d\r\n\ne\n").value();
  EXPECT_EQ(table.rows, (Table{{"a", "b"}, {"c", "d"}, {"e"}}));
  EXPECT_EQ(table.lines, (std::vector<size_t>{1, 4, 6}));
}

TEST(RequireFieldsTest, NamesLineAndCounts) {
  EXPECT_TRUE(RequireFields({"a", "b"}, 1, 2).ok());
  EXPECT_TRUE(RequireFields({}, 9, 0).ok());
  EXPECT_EQ(RequireFields({"1", "2", "3", "4", "5"}, 3, 7).message(),
            "line 3 has 5 fields, the report needs at least 7");
  // A row holding one empty text has one field, not none, and the message then uses the singular.
  EXPECT_EQ(RequireFields({""}, 2, 5).message(), "line 2 has 1 field, the report needs at least 5");
}

}  // namespace
}  // namespace reporting
