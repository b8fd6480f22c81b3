// Helpers shared by the fault tests: what a failed run must leave behind (an earlier PDF's exact
// bytes, no stray temporary file) and whether a saved PDF is sound.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fault_testing {

// Stands for a report saved by an earlier run; a failed run must leave these bytes as they are.
inline const std::string kEarlierPdf = "%PDF-1.4\n% an earlier report, kept by a failed run\n";

inline std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The names in `folder`, sorted; a temporary file left by a save would show up here.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Checks the file's structure and streams with qpdf where it is installed; always checks that the
// file starts and ends like a complete PDF.
inline void ExpectSoundPdf(const std::string& path) {
  const std::string bytes = ReadText(path);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << path;
  EXPECT_NE(bytes.find("%%EOF", bytes.size() > 16 ? bytes.size() - 16 : 0), std::string::npos)
      << path;
  if (std::system("command -v qpdf >/dev/null 2>&1") != 0) return;
  FILE* check = ::popen(("qpdf --check '" + path + "' 2>&1").c_str(), "r");
  ASSERT_NE(check, nullptr);
  std::string report;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, check)) > 0;) report.append(buffer, n);
  EXPECT_EQ(::pclose(check), 0) << report;
}

}  // namespace fault_testing
