/*
 * Checks how command line arguments become the places a run reads from and writes to.
 * DeriveSources turns one data argument into three sources, the data and two signatures, each
 * either a path or inline text, by rules that differ between PC mode and the instrument. Further
 * tests cover the output path, the calibration logo and refused names. Most tests are tables of
 * arguments and expected results, with the root given as plain text. File lookups and path
 * completion are passed in as functions, so the outcome does not depend on the files of the
 * machine running the tests.
 */
#include "cli/paths.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

// Holds the expected texts only; whether each one counts as a path or as inline text is checked
// separately in the next test.
struct SourceCase {
  const char* name;
  std::string arg;
  bool pc_mode;
  std::string data;
  std::string subject_signature;
  std::string operator_signature;
};

TEST(DeriveSourcesTest, DerivesEverySourceInBothModes) {
  // An inline block is split at "\r\n" only; a lone "\n" stays inside its part. PC mode joins the
  // first two parts again as the data, so "fd:h1,h2\r\nm1\nb1\r\nsig:1,2\r\nsig:3,4" gives
  // "h1,h2\r\nm1\nb1", "1,2" and "3,4". The "fd:" mark is dropped throughout the first part but
  // kept in the second, as "fd:x" shows. On the instrument the first part alone is the data and
  // the second serves both signatures.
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
    base::Result<Sources> sources = DeriveSources(c.arg, c.pc_mode, "/R");
    ASSERT_TRUE(sources.ok()) << sources.error();
    EXPECT_EQ(sources.value().data.text, c.data);
    EXPECT_EQ(sources.value().subject_signature.text, c.subject_signature);
    EXPECT_EQ(sources.value().operator_signature.text, c.operator_signature);
  }
}

TEST(DeriveSourcesTest, ACommaMakesASourceInlineWhereverItComesFrom) {
  using Form = Source::Form;
  struct Case {
    std::string arg;
    bool pc_mode;
    Form data, subject, op;
  };
  // The form is decided on the finished text, after folders are added and marks removed. In the
  // last case the subject part is only "sig:", which leaves no comma, so it comes out as a path
  // while the operator's "1,2" is inline.
  const std::vector<Case> cases = {
      {"t1.csv", false, Form::kPath, Form::kPath, Form::kPath},
      {"a,b", false, Form::kInline, Form::kInline, Form::kInline},  // "/tmp/a,b" is text.
      {"C:\\tmp\\t1.csv", true, Form::kPath, Form::kPath, Form::kPath},
      {"fd:a,b\r\nsig:5,6", false, Form::kInline, Form::kInline, Form::kInline},
      {"fd:a,b\r\nc\r\nsig:\r\nsig:1,2", true, Form::kInline, Form::kPath, Form::kInline},
  };
  for (const Case& c : cases) {
    base::Result<Sources> sources = DeriveSources(c.arg, c.pc_mode, "/R");
    ASSERT_TRUE(sources.ok()) << c.arg;
    EXPECT_EQ(sources.value().data.form, c.data) << c.arg;
    EXPECT_EQ(sources.value().subject_signature.form, c.subject) << c.arg;
    EXPECT_EQ(sources.value().operator_signature.form, c.op) << c.arg;
  }
  // For settings the "=" decides and a comma does not, so a folder named "cfg,1" still gives a
  // path.
  EXPECT_TRUE(SettingsSource("Line1=A").is_inline());
  EXPECT_FALSE(SettingsSource("C:\\cfg,1\\report.cfg").is_inline());
}

TEST(DeriveSourcesTest, RefusesInlineBlocksWithTooFewParts) {
  struct Case {
    std::string arg;
    bool pc_mode;
    std::string error;
  };
  // The second block has four lines but counts as one part, because its lines end in "\n" without
  // "\r". The count in the message also selects "part" or "parts".
  const std::vector<Case> cases = {
      {"fd:a,b\r\nc\r\n1,2", true, "inline data block has 3 parts, PC mode needs 4"},
      {"fd:a,b\nc\n1,2\n3,4", true, "inline data block has 1 part, PC mode needs 4"},
      {"fd:a,b", false, "inline data block has 1 part, embedded mode needs 2"},
  };
  for (const Case& c : cases) {
    base::Result<Sources> sources = DeriveSources(c.arg, c.pc_mode, "");
    ASSERT_FALSE(sources.ok()) << c.arg;
    EXPECT_EQ(sources.error(), c.error);
  }
}

TEST(DeriveOutputPathTest, EnsuresThePdfExtension) {
  struct Case {
    std::string arg;
    bool pc_mode;
    std::string path;
  };
  // PC mode adds ".pdf" unless the name already ends in exactly that, case included, so "r1.PDF"
  // becomes "r1.PDF.pdf". The instrument adds it whatever the name ends in, so "r1.pdf" becomes
  // "r1.pdf.pdf".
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
    EXPECT_EQ(DeriveOutputPath(c.arg, c.pc_mode, "/R"), c.path) << c.arg;
  }
}

// The calibration summary's logo: on the instrument its own fixed file, whatever the settings name;
// in PC mode the settings' logo.
TEST(CalibrationLogoPathTest, TheInstrumentKeepsItsOwnLogo) {
  EXPECT_EQ(CalibrationLogoPath("C:\\cfg\\logo.jpg", true, "/R"), "C:\\cfg\\logo.jpg");
  // An empty setting stays empty in PC mode; it does not fall back to the instrument's fixed file.
  EXPECT_EQ(CalibrationLogoPath("", true, "/R"), "");
  EXPECT_EQ(CalibrationLogoPath("/elsewhere/logo.png", false, "/R"), "/R/reporting/Logo.png");
  EXPECT_EQ(CalibrationLogoPath("", false, "/R"), "/R/reporting/Logo.png");
}

// On the instrument names are plain file names in their folders: an empty output name, or a ".."
// component, a "/" or a control byte in an output or data name, is refused (the name quoted with
// its control bytes escaped); dots that are no ".." component are ordinary names.
TEST(CheckNameTest, NamesThatAreNoPlainFileNamesAreRefused) {
  struct Case {
    std::string name;
    std::string output_error;  // Empty: accepted.
    std::string data_error;
  };
  const std::string kDotDot = "it holds a \"..\" component";
  const std::string kSlash = "it holds a \"/\"";
  // The order of the checks shows in the message: "../x" holds both a ".." component and a "/",
  // and the ".." is what gets reported. A single "." component has no message of its own, so
  // "a/./b" is refused for its "/". The bytes 0x7F and above pass, while 0x1F is refused. An empty
  // name is refused for the output only.
  const std::vector<Case> cases = {
      {"r1", "", ""},
      {"..r1", "", ""},
      {"r1..", "", ""},
      {"...", "", ""},
      {"r 1.2 \x7F\xC3\xA9", "", ""},
      {"", "output name \"\" refused: it is empty", ""},
      {"..", "output name \"..\" refused: " + kDotDot, "data name \"..\" refused: " + kDotDot},
      {"../x", "output name \"../x\" refused: " + kDotDot,
       "data name \"../x\" refused: " + kDotDot},
      {"a/../../x", "output name \"a/../../x\" refused: " + kDotDot,
       "data name \"a/../../x\" refused: " + kDotDot},
      {"a/..", "output name \"a/..\" refused: " + kDotDot, "data name \"a/..\" refused: " + kDotDot},
      {"a/./b", "output name \"a/./b\" refused: " + kSlash, "data name \"a/./b\" refused: " + kSlash},
      {"/", "output name \"/\" refused: " + kSlash, "data name \"/\" refused: " + kSlash},
      {"sub/", "output name \"sub/\" refused: " + kSlash, "data name \"sub/\" refused: " + kSlash},
      {"r1\n", "output name \"r1\\x0A\" refused: it holds the control character 0x0A",
       "data name \"r1\\x0A\" refused: it holds the control character 0x0A"},
      {std::string("r\0", 2), "output name \"r\\x00\" refused: it holds the control character 0x00",
       "data name \"r\\x00\" refused: it holds the control character 0x00"},
      {"\x1F", "output name \"\\x1F\" refused: it holds the control character 0x1F",
       "data name \"\\x1F\" refused: it holds the control character 0x1F"},
  };
  for (const Case& c : cases) {
    // An accepted name gives an empty message, so one comparison covers both outcomes.
    EXPECT_EQ(CheckOutputName(c.name).message(), c.output_error) << c.name;
    EXPECT_EQ(CheckDataName(c.name).message(), c.data_error) << c.name;
  }
}

// A data, signature or settings argument whose comma (or "=") would make it inline text is a path
// when it names an existing regular file; otherwise the characters decide as before.
TEST(SourceTest, AnExistingFileIsAPathWhateverItsCharacters) {
  // The comma in the folder's name is the point: by characters alone, every path below it would be
  // taken for inline text.
  const std::string folder = "C:\\Users\\Smith, John\\tmp\\";
  const FileTest exists = [&](const std::string& path) { return path == folder + "t1.csv"; };
  EXPECT_EQ(DataSource(folder + "t1.csv", exists), Source::Path(folder + "t1.csv"));
  EXPECT_EQ(DataSource(folder + "t2.csv", exists), Source::Inline(folder + "t2.csv"));
  // With no file test given, no file is taken to exist and the comma decides.
  EXPECT_EQ(DataSource(folder + "t1.csv"), Source::Inline(folder + "t1.csv"));
  EXPECT_EQ(SettingsSource("a=b.cfg", [](const std::string&) { return true; }),
            Source::Path("a=b.cfg"));
  EXPECT_EQ(SettingsSource("a=b.cfg", [](const std::string&) { return false; }),
            Source::Inline("a=b.cfg"));

  // In PC mode the signatures beside the data follow the same rule, each by its own file.
  const FileTest data_and_subject = [&](const std::string& path) {
    // The operator's file is left out on purpose, so that its path falls back to the comma rule
    // while the other two remain paths.
    return path == folder + "t1.csv" || path == folder + "sub_sigs\\t1.csv";
  };
  base::Result<Sources> pc = DeriveSources(folder + "t1.csv", true, "", data_and_subject);
  ASSERT_TRUE(pc.ok());
  EXPECT_EQ(pc.value().data, Source::Path(folder + "t1.csv"));
  EXPECT_EQ(pc.value().subject_signature, Source::Path(folder + "sub_sigs\\t1.csv"));
  EXPECT_EQ(pc.value().operator_signature, Source::Inline(folder + "op_sigs\\t1.csv"));
  // The parts of an inline block are never looked up.
  base::Result<Sources> block = DeriveSources("fd:a,b\r\nsig:1,2", false, "/R",
                                              [](const std::string&) { return true; });
  ASSERT_TRUE(block.ok());
  // The lookup above answers yes to everything, so "a,b" would have become a path had it been
  // asked.
  EXPECT_EQ(block.value().data, Source::Inline("a,b"));
}

// Only the paths of the instrument's fixed folders refuse a symbolic link at the file's name.
TEST(SourceTest, OnlyTheInstrumentsFixedFolderPathsRefuseLinks) {
  struct Case {
    std::string arg;
    bool pc_mode;
    bool refuses_links;
  };
  // One case for each origin: a name placed in the instrument's folders, a path given in PC mode,
  // and inline text. The three sources of a case share the same answer.
  const std::vector<Case> cases = {
      {"t1.csv", false, true},
      {"/home/u/tmp/t1.csv", true, false},
      {"fd:a,b\r\nsig:1,2", false, false},
  };
  for (const Case& c : cases) {
    base::Result<Sources> sources = DeriveSources(c.arg, c.pc_mode, "/R");
    ASSERT_TRUE(sources.ok()) << c.arg;
    EXPECT_EQ(sources.value().data.refuses_links, c.refuses_links) << c.arg;
    EXPECT_EQ(sources.value().subject_signature.refuses_links, c.refuses_links) << c.arg;
    EXPECT_EQ(sources.value().operator_signature.refuses_links, c.refuses_links) << c.arg;
  }
}

// Windows names a folder in any letter case and takes either separator, so the signature folders
// are found beside a "tmp" folder however the data path spells it; a relative path is made full
// first, as the system completes it.
TEST(SignaturePathBesideTest, OnWindowsTheTmpFolderIsMatchedAsWindowsMatchesIt) {
  struct Case {
    const char* name;
    std::string data_path;
    std::string subject_signature;
  };
  // The signature folder goes in after each whole "tmp" component, followed by the separator that
  // stood after that "tmp": "D:\data/Tmp\fit.csv" gets "sub_sigs\", and "D:/data/tmp/fit.csv" gets
  // "sub_sigs/". Two "tmp" folders in a row share a separator, yet each gets its own insertion.
  const std::vector<Case> cases = {
      {"backslashes", "C:\\data\\tmp\\t1.csv", "C:\\data\\tmp\\sub_sigs\\t1.csv"},
      {"forward slashes", "D:/data/tmp/fit.csv", "D:/data/tmp/sub_sigs/fit.csv"},
      {"upper case", "D:\\data\\TMP\\fit.csv", "D:\\data\\TMP\\sub_sigs\\fit.csv"},
      {"mixed separators", "D:\\data/Tmp\\fit.csv", "D:\\data/Tmp\\sub_sigs\\fit.csv"},
      {"relative, made full first", "tmp\\fit.csv", "C:\\work\\tmp\\sub_sigs\\fit.csv"},
      {"every tmp folder", "C:\\tmp\\a\\TMP\\b.csv", "C:\\tmp\\sub_sigs\\a\\TMP\\sub_sigs\\b.csv"},
      {"tmp twice in a row", "C:\\tmp\\tmp\\b.csv", "C:\\tmp\\sub_sigs\\tmp\\sub_sigs\\b.csv"},
      {"no tmp folder: the data path", "C:\\data\\fit.csv", "C:\\data\\fit.csv"},
      {"tmp only as part of a name", "C:\\data\\tmpx\\xtmp\\tmp.csv", "C:\\data\\tmpx\\xtmp\\tmp.csv"},
  };
  // Matching and path completion are set by hand here, so the Windows rules are tested on every
  // platform.
  SignatureFolders windows;
  windows.match = SignatureFolders::Match::kWindows;
  windows.full_path = [](const std::string& path) {
    // Stands in for the system's completion: a path with a drive letter is kept, and others are
    // put under "C:\work\". The size check keeps a path of one character or none from being
    // indexed past its end.
    return path.size() > 1 && path[1] == ':' ? path : "C:\\work\\" + path;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SignaturePathBeside(c.data_path, "sub_sigs", windows), c.subject_signature);
    base::Result<Sources> sources = DeriveSources(c.data_path, true, "", NoFile, windows);
    ASSERT_TRUE(sources.ok());
    // Only the signature paths are built from the completed path; the data source keeps the
    // spelling it was given, such as "tmp\fit.csv".
    EXPECT_EQ(sources.value().data.text, c.data_path);
    EXPECT_EQ(sources.value().subject_signature.text, c.subject_signature);
    std::string op = c.subject_signature;
    if (op != c.data_path) {
      // The operator's expected path is the subject's with each "sub_sigs", eight characters long,
      // exchanged. Searching from the start again comes to an end because "op_sigs" does not
      // contain the word searched for.
      for (size_t at = op.find("sub_sigs"); at != std::string::npos; at = op.find("sub_sigs")) {
        op.replace(at, 8, "op_sigs");
      }
    }
    EXPECT_EQ(sources.value().operator_signature.text, op);
  }
  // Elsewhere the desktop application's own spelling is matched exactly, case included.
  EXPECT_EQ(SignaturePathBeside("D:\\data\\TMP\\fit.csv", "sub_sigs"), "D:\\data\\TMP\\fit.csv");
  // Forward slashes do not match here even though "tmp" is in lower case, so the data path comes
  // back unchanged.
  EXPECT_EQ(SignaturePathBeside("D:/data/tmp/fit.csv", "sub_sigs"), "D:/data/tmp/fit.csv");
#if defined(_WIN32)
  // The default matching follows the platform the program is built for, so each build checks its
  // own value.
  EXPECT_EQ(kMachineSignatureFolders, SignatureFolders::Match::kWindows);
#else
  EXPECT_EQ(kMachineSignatureFolders, SignatureFolders::Match::kExact);
#endif
}

}  // namespace
}  // namespace cli
