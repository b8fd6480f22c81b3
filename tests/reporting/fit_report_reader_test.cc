/*
 * Checks how comma-separated fit report text becomes a FitReportData record, and which texts are
 * refused with which message. Rows built by Lines go through ReadFitReportArgument, which gets the
 * text from ReadDataArgument and hands it to ReadFitReportData; tests that depend on exact blank
 * lines or field counts call the parser directly. The mode decides how rows are cut: header first,
 * mask second, then the steps, then the bottom row, with one more row for the PPE list in PC mode.
 * Positions in the record are therefore counted from both ends of the data.
 */
#include <gtest/gtest.h>

#include "reporting/fit_report.h"
#include "support/read_source.h"
#include "support/temp_dir.h"

namespace reporting {
namespace {

// The record of a test data argument, read the way run control reads it.
base::Result<FitReportData> ReadFitReportArgument(const std::string& argument, bool pc_mode) {
  base::Result<std::string> text = testing_support::ReadDataArgument(argument);
  // A failure to get the text goes back with its own status before anything is parsed, so the
  // caller sees the file error and not a complaint about missing rows.
  if (!text.ok()) return text.status();
  return ReadFitReportData(text.value(), pc_mode);
}

// Eight fields, one more than the seven a header needs: the eighth is the optional test date.
// Together with the five of kMask and the seven of kBottom, both at their minimum, this makes the
// 20 fields that the field limit test subtracts, so a change to these rows changes that sum too.
const char kHeader[] = "Doe,Jane,Acme,SN1,v,c,10:00,1709647629";
const char kMask[] = "M1,Full,N95,OSHA,L";
const char kBottom[] = "Smith,200,Pass,n1,n2,n3,notes";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  // The last row gets a line end as well, so {"a", "b"} becomes "a\nb\n".
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ReadFitReportDataTest, CutsRowsByMode) {
  struct Case {
    const char* name;
    bool pc_mode;
    std::vector<std::string> lines;
    // The rows left after the fixed ones: six lines less four in PC mode give 2, five lines less
    // three in embedded mode give 2 as well.
    size_t data_rows;
    Row bottom;
    Row ppe;
  };
  const Row bottom = {"Smith", "200", "Pass", "n1", "n2", "n3", "notes"};
  const std::vector<Case> cases = {
      {"PC, smallest",
       true,
       {kHeader, kMask, kBottom, "ppe:gloves,glasses"},
       0,
       bottom,
       {"gloves", "glasses"}},
      {"PC, two steps",
       true,
       {kHeader, kMask, "1,a,b,c", "2,a,b,c", kBottom, "x"},
       2,
       bottom,
       {"x"}},
      {"embedded, smallest", false, {kHeader, kMask, kBottom}, 0, bottom, {}},
      {"embedded, two steps",
       false,
       {kHeader, kMask, "1,a,b,c", "2,a,b,c", kBottom},
       2,
       bottom,
       {}},
  };
  for (const Case& c : cases) {
    base::Result<FitReportData> record = ReadFitReportArgument(Lines(c.lines), c.pc_mode);
    // A fatal check, because the lines below call value(), which needs a record. The case name
    // tells which round of the loop failed.
    ASSERT_TRUE(record.ok()) << c.name << ": " << record.error();
    EXPECT_EQ(record.value().header[0], "Doe") << c.name;
    EXPECT_EQ(record.value().mask[0], "M1") << c.name;
    EXPECT_EQ(record.value().steps.size(), c.data_rows) << c.name;
    EXPECT_EQ(record.value().bottom, c.bottom) << c.name;
    EXPECT_EQ(record.value().ppe, c.ppe) << c.name;
  }
}

TEST(ReadFitReportDataTest, StepsKeepTheirOrder) {
  base::Result<FitReportData> record =
      ReadFitReportArgument(Lines({kHeader, kMask, "1,a,b,c", "2,d,e,f,g", kBottom}), false);
  ASSERT_TRUE(record.ok()) << record.error();
  // Four fields are the minimum for a step and not its width: the fifth field of the second row
  // has to be kept.
  EXPECT_EQ(record.value().steps, (Table{{"1", "a", "b", "c"}, {"2", "d", "e", "f", "g"}}));
}

TEST(ReadFitReportDataTest, RefusesTooFewRows) {
  // The same two rows are tried against both minimums. PC mode asks for one row more because the
  // PPE line is required there.
  base::Result<FitReportData> pc = ReadFitReportArgument(Lines({kHeader, kMask}), true);
  ASSERT_FALSE(pc.ok());
  EXPECT_EQ(pc.error(), "the fit report needs at least 4 rows, the data has 2");

  base::Result<FitReportData> embedded = ReadFitReportArgument(Lines({kHeader, kMask}), false);
  ASSERT_FALSE(embedded.ok());
  EXPECT_EQ(embedded.error(), "the fit report needs at least 3 rows, the data has 2");

  testing_support::TempDir dir;
  // A line of blanks and an empty line both count as no row, so the message says 0 and not 2.
  EXPECT_EQ(ReadFitReportArgument(dir.Write("blank.csv", "  \n\n"), false).error(),
            "the fit report needs at least 3 rows, the data has 0");
}

// Each field of the fit report is kept as a text of its own, so its data has a field limit of its
// own, far above any real report and low enough to keep its memory in proportion to the data.
TEST(ReadFitReportDataTest, DataOverTheFitReportsFieldLimitIsRefused) {
  // The header, mask and bottom rows hold 20 fields; each step four.
  const size_t steps = (kMaxFitReportFields - 20) / 4;
  std::string at_limit = std::string(kHeader) + "\n" + kMask + "\n";
  for (size_t i = 0; i < steps; ++i) at_limit += "1,a,b,c\n";
  EXPECT_TRUE(ReadFitReportData(at_limit + kBottom + "\n", false).ok());
  // One more row of five fields brings the data to 200005.
  base::Result<FitReportData> over = ReadFitReportData(at_limit + "1,a,b,c,d\n" + kBottom + "\n", false);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error(), "the data has more than 200000 fields, the limit");
  EXPECT_TRUE(over.status().refused());
}

// In PC mode a short bottom line is most often a left-out PPE line: the error says where each is.
constexpr const char* kPpeHint =
    " (in PC mode the last line is the protective equipment list, \"ppe:...\", and the bottom line"
    " the one before it)";

TEST(ReadFitReportDataTest, RefusesShortRowsNamingTheFirst) {
  struct Case {
    const char* name;
    bool pc_mode;
    std::vector<std::string> lines;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"header",
       false,
       {"a,b,c,d,e,f", kMask, kBottom},
       "line 1 has 6 fields, the report needs at least 7"},
      {"mask",
       false,
       {kHeader, "a,b,c,d", kBottom},
       "line 2 has 4 fields, the report needs at least 5"},
      {"step",
       true,
       {kHeader, kMask, "1,a,b,c", "2,a,b", kBottom, "p"},
       "line 4 has 3 fields, the report needs at least 4"},
      {"bottom, embedded",
       false,
       {kHeader, kMask, "1,a,b,c", "a,b,c,d,e,f"},
       "line 4 has 6 fields, the report needs at least 7"},
      {"bottom, PC",
       true,
       {kHeader, kMask, "a,b,c,d,e", "p"},
       std::string("line 3 has 5 fields, the report needs at least 7") + kPpeHint},
      {"PC, the PPE line left out",
       true,
       {kHeader, kMask, "1,a,b,c", kBottom},
       std::string("line 3 has 4 fields, the report needs at least 7") + kPpeHint},
  };
  for (const Case& c : cases) {
    base::Result<FitReportData> record = ReadFitReportArgument(Lines(c.lines), c.pc_mode);
    ASSERT_FALSE(record.ok()) << c.name;
    EXPECT_EQ(record.error(), c.error) << c.name;
  }
}

TEST(ReadFitReportDataTest, AShortRowIsNamedByItsLineBlankLinesCounted) {
  // A file as people save it: a blank line after the header and one between the steps.
  const std::string text = std::string(kHeader) + "\n\n" + kMask + "\n1,a,b,c\n   \n2,a\n" +
                           kBottom + "\nppe:gloves\n";
  base::Result<FitReportData> record = ReadFitReportData(text, true);
  ASSERT_FALSE(record.ok());
  EXPECT_EQ(record.error(), "line 6 has 2 fields, the report needs at least 4");
}

TEST(ReadFitReportDataTest, NotesThatNamePpeAreOrdinaryData) {
  // This note once made the whole report fail: the row was cut down to the text after a colon.
  const std::string bottom = "Smith,John,100,318,0.31%,Pass,checked; ppe: glasses reviewed";
  base::Result<FitReportData> record =
      ReadFitReportData(Lines({kHeader, kMask, "1,a,b,c", bottom, "ppe:Safety Glasses,Ear Plugs"}),
                        true);
  ASSERT_TRUE(record.ok()) << record.error();
  // The note comes back whole, with its semicolon and colon. The "ppe:" prefix is taken off the
  // last line alone.
  EXPECT_EQ(record.value().bottom[6], "checked; ppe: glasses reviewed");
  EXPECT_EQ(record.value().ppe, (Row{"Safety Glasses", "Ear Plugs"}));
}

TEST(ReadFitReportDataTest, HeaderWithoutDateIsAccepted) {
  // The test date is optional: the report shows "Invalid Date" instead.
  EXPECT_TRUE(ReadFitReportArgument(Lines({"a,b,c,d,e,f,g", kMask, kBottom}), false).ok());
}

TEST(ReadFitReportDataTest, FileErrorPassesThrough) {
  testing_support::TempDir dir;
  std::string path = dir.File("t1.csv");
  // Nothing was written at this path, so opening it fails and the system's own text has to come
  // through unchanged.
  base::Result<FitReportData> record = ReadFitReportArgument(path, true);
  ASSERT_FALSE(record.ok());
  EXPECT_EQ(record.error(), "open " + path + ": No such file or directory");
}

TEST(ReadFitReportDataTest, ReadsFromFile) {
  testing_support::TempDir dir;
  std::string path = dir.Write("t1", Lines({kHeader, kMask, "1,a,b,c", kBottom}));
  base::Result<FitReportData> record = ReadFitReportArgument(path, false);
  ASSERT_TRUE(record.ok()) << record.error();
  EXPECT_EQ(record.value().steps.size(), 1u);
}

TEST(FormatRecordLineTest, ShowsMembersInOrder) {
  FitReportData record;
  record.header = {"h1", "h2"};
  record.mask = {"m1"};
  record.bottom = {"b1", ""};
  record.steps = {{"d1", "d2"}, {"d3"}};
  // The order is header, mask, bottom, steps, PPE, with one blank between members and between
  // fields. An empty field still keeps its separator, so {"b1", ""} shows as "[b1 ]", and an empty
  // member shows as "[]".
  EXPECT_EQ(FormatRecordLine(record), "&{[h1 h2] [m1] [b1 ] [[d1 d2] [d3]] []}");
  EXPECT_EQ(FormatRecordLine(FitReportData{}), "&{[] [] [] [] []}");
}

}  // namespace
}  // namespace reporting
