/*
 * Two tables of paths with the results expected for them: one for the device a path opens on
 * Windows, one for the extended-length prefix. The rows share no state, so they can be added or
 * moved freely.
 */
#include "base/windows_file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace base {
namespace {

TEST(WindowsDeviceNameTest, NamesThatOpenADeviceInAnyFolder) {
  struct Case {
    const char* path;
    std::optional<std::string> device;
  };
  // In an ordinary path the device is sought in the last component, up to its first dot, without
  // trailing spaces and in upper case: "D:/out/lpt9.report.pdf" gives "LPT9" and "prn .pdf" gives
  // "PRN".
  const Case cases[] = {
      {"CON", "CON"},
      {"con.pdf", "CON"},
      {"NUL", "NUL"},
      {"D:\\out\\COM1.pdf", "COM1"},
      {"D:/out/lpt9.report.pdf", "LPT9"},
      {"C:aux", "AUX"},
      {"prn .pdf", "PRN"},
      {"\\\\server\\share\\Com0.pdf", "COM0"},
      {"CONOUT$.pdf", "CONOUT$"},
      {"out\\COM\xC2\xB9.pdf", "COM\xC2\xB9"},  // the superscript one
      {"\\\\.\\COM1", "COM1"},
      {"\\\\?\\PhysicalDrive0", "PHYSICALDRIVE0"},
      // Files, whatever their folders are called.
      {"D:\\out\\CON\\report.pdf", std::nullopt},
      {"D:\\out\\CONSOLE.pdf", std::nullopt},
      {"COM10.pdf", std::nullopt},
      {"COM.pdf", std::nullopt},
      {"LPT", std::nullopt},
      {"my NUL.pdf", std::nullopt},
      {"\\\\.\\C:\\out\\r1.pdf", std::nullopt},
      {"\\\\?\\C:\\out\\r1.pdf", std::nullopt},
      {"D:\\out\\\xC5\x81ukasz.pdf", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsDeviceName(c.path), c.device) << c.path;
}

TEST(ExtendedLengthPathTest, PrefixesDrivesAndSharesAndLeavesTheNamespacesAlone) {
  struct Case {
    const wchar_t* full;
    const wchar_t* extended;
  };
  // A share path trades its two leading backslashes for the longer prefix: \\server\share becomes
  // \\?\UNC\server\share.
  const Case cases[] = {
      {L"C:\\out\\r1.pdf", L"\\\\?\\C:\\out\\r1.pdf"},
      {L"\\\\server\\share\\r1.pdf", L"\\\\?\\UNC\\server\\share\\r1.pdf"},
      {L"\\\\?\\C:\\out\\r1.pdf", L"\\\\?\\C:\\out\\r1.pdf"},
      {L"\\\\.\\C:\\out\\r1.pdf", L"\\\\.\\C:\\out\\r1.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtendedLengthPath(c.full), c.extended);
}

}  // namespace
}  // namespace base
