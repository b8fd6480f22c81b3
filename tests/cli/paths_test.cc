#include "cli/paths.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

struct SourceCase {
  const char* name;
  std::string arg;
  bool ispc;
  std::string inputpath;
  std::string subsigpath;
  std::string opsigpath;
};

TEST(DeriveSourcesTest, DerivesEverySourceInBothModes) {
  const std::vector<SourceCase> cases = {
      {"embedded file name", "t1.csv", false, "/R/tmp/t1.csv", "/R/data/Subject_Sigs/t1.csv",
       "/R/data/Operator_Sigs/t1.csv"},
      {"pc path with tmp folder", "C:\\data\\tmp\\t1.csv", true, "C:\\data\\tmp\\t1.csv",
       "C:\\data\\tmp\\sub_sigs\\t1.csv", "C:\\data\\tmp\\op_sigs\\t1.csv"},
      {"pc path, tmp in other case", "C:\\data\\TMP\\t1.csv", true, "C:\\data\\TMP\\t1.csv",
       "C:\\data\\TMP\\t1.csv", "C:\\data\\TMP\\t1.csv"},
      {"pc path, every tmp folder", "\\tmp\\a\\tmp\\b", true, "\\tmp\\a\\tmp\\b",
       "\\tmp\\sub_sigs\\a\\tmp\\sub_sigs\\b", "\\tmp\\op_sigs\\a\\tmp\\op_sigs\\b"},
      {"pc path with forward slashes", "/home/u/tmp/t1.csv", true, "/home/u/tmp/t1.csv",
       "/home/u/tmp/t1.csv", "/home/u/tmp/t1.csv"},
      {"pc inline", "fd:h1,h2\r\nm1\nb1\r\nsig:1,2\r\nsig:3,4", true, "h1,h2\r\nm1\nb1", "1,2",
       "3,4"},
      {"pc inline, marks removed wherever they stand", "fd:a,fd:b\r\nfd:x\r\n1,sig:2\r\n3,4sig:",
       true, "a,b\r\nfd:x", "1,2", "3,4"},
      {"pc inline, parts beyond four ignored", "fd:a,b\r\nc\r\n1,2\r\n3,4\r\nextra", true,
       "a,b\r\nc", "1,2", "3,4"},
      {"embedded inline, one signature for both", "fd:a,b\nc,d\r\nsig:5,6\n7,8", false,
       "a,b\nc,d", "5,6\n7,8", "5,6\n7,8"},
      {"embedded inline, parts beyond two ignored", "fd:a,b\r\n1,2\r\n3,4", false, "a,b", "1,2",
       "1,2"},
      {"embedded, fd: not at the start is a name", "x-fd:a", false, "/R/tmp/x-fd:a",
       "/R/data/Subject_Sigs/x-fd:a", "/R/data/Operator_Sigs/x-fd:a"},
      {"embedded, FD: in capitals is a name", "FD:a", false, "/R/tmp/FD:a",
       "/R/data/Subject_Sigs/FD:a", "/R/data/Operator_Sigs/FD:a"},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    base::Result<Sources> sources = DeriveSources(c.arg, c.ispc, "/R");
    ASSERT_TRUE(sources.ok()) << sources.error();
    EXPECT_EQ(sources.value().inputpath.text, c.inputpath);
    EXPECT_EQ(sources.value().subsigpath.text, c.subsigpath);
    EXPECT_EQ(sources.value().opsigpath.text, c.opsigpath);
  }
}

TEST(DeriveSourcesTest, ACommaMakesASourceInlineWhereverItComesFrom) {
  using Form = Source::Form;
  struct Case {
    std::string arg;
    bool ispc;
    Form data, subject, op;
  };
  const std::vector<Case> cases = {
      {"t1.csv", false, Form::kPath, Form::kPath, Form::kPath},
      {"a,b", false, Form::kInline, Form::kInline, Form::kInline},  // "/tmp/a,b" is text.
      {"C:\\tmp\\t1.csv", true, Form::kPath, Form::kPath, Form::kPath},
      {"fd:a,b\r\nsig:5,6", false, Form::kInline, Form::kInline, Form::kInline},
      {"fd:a,b\r\nc\r\nsig:\r\nsig:1,2", true, Form::kInline, Form::kPath, Form::kInline},
  };
  for (const Case& c : cases) {
    base::Result<Sources> sources = DeriveSources(c.arg, c.ispc, "/R");
    ASSERT_TRUE(sources.ok()) << c.arg;
    EXPECT_EQ(sources.value().inputpath.form, c.data) << c.arg;
    EXPECT_EQ(sources.value().subsigpath.form, c.subject) << c.arg;
    EXPECT_EQ(sources.value().opsigpath.form, c.op) << c.arg;
  }
  EXPECT_TRUE(SettingsSource("Line1=A").is_inline());
  EXPECT_FALSE(SettingsSource("C:\\cfg,1\\report.cfg").is_inline());
}

TEST(DeriveSourcesTest, RefusesInlineBlocksWithTooFewParts) {
  struct Case {
    std::string arg;
    bool ispc;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"fd:a,b\r\nc\r\n1,2", true, "inline data block has 3 parts, PC mode needs 4"},
      {"fd:a,b\nc\n1,2\n3,4", true, "inline data block has 1 part, PC mode needs 4"},
      {"fd:a,b", false, "inline data block has 1 part, embedded mode needs 2"},
  };
  for (const Case& c : cases) {
    base::Result<Sources> sources = DeriveSources(c.arg, c.ispc, "");
    ASSERT_FALSE(sources.ok()) << c.arg;
    EXPECT_EQ(sources.error(), c.error);
  }
}

TEST(DeriveOutputPathTest, EnsuresThePdfExtension) {
  struct Case {
    std::string arg;
    bool ispc;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"C:\\out\\r1.pdf", true, "C:\\out\\r1.pdf"},
      {"C:\\out\\r1", true, "C:\\out\\r1.pdf"},
      {"C:\\out\\r1.PDF", true, "C:\\out\\r1.PDF.pdf"},
      {".pdf", true, ".pdf"},
      {"pdf", true, "pdf.pdf"},
      {"r1", false, "/R/reporting/PDF/r1.pdf"},
      {"r1.pdf", false, "/R/reporting/PDF/r1.pdf.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeriveOutputPath(c.arg, c.ispc, "/R"), c.path) << c.arg;
  }
}

}  // namespace
}  // namespace cli
