/*
 * Runs command-line PDF readers through the shell and turns what they print into text, word boxes,
 * font lines or complaints. Every reader goes through RunTool, which merges standard error into
 * the captured output, so warnings arrive in the same string as results.
 */
#include "support/pdf_tools.h"

#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <sstream>

namespace testing_support {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// pdftotext writes the five XML entities into its -bbox output.
std::string UnescapeXml(std::string text) {
  // "&amp;" comes last so that text is unescaped only once: "&amp;lt;" becomes "&lt;" and stays
  // so, where the opposite order would go on to "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    // Each replacement is one character long, so at + 1 resumes just behind it and a new "&" is
    // not read again as the start of an entity.
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), plain);
    }
  }
  return text;
}

}  // namespace

// Asks the shell to look the program up without running it; only the exit status matters, so the
// output is discarded.
bool HaveProgram(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

ToolOutput RunTool(const std::string& command) {
  ToolOutput result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  // The status is still -1 here, the value also given to a command that did not exit normally.
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.text.append(buffer, got);
  // pclose returns a wait status, from which the exit code has to be extracted.
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ExtractText(const std::string& path) {
  return RunTool("pdftotext -enc UTF-8 " + Quoted(path) + " -").text;
}

std::string CopiedText(const std::string& path) {
  std::string text = ExtractText(path);
  // Each mark is three bytes in UTF-8, hence the erase length of 3.
  for (const char* mark : {"\xE2\x80\xAB", "\xE2\x80\xAC"}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.erase(at, 3);
    }
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
  return text;
}

std::vector<WordBox> ExtractWords(const std::string& path, int page) {
  const std::string number = std::to_string(page);
  const std::string html =
      RunTool("pdftotext -enc UTF-8 -bbox -f " + number + " -l " + number + " " + Quoted(path) +
              " -")
          .text;
  // The text group can stop at the first "<" because that character is escaped inside a word; this
  // is also why UnescapeXml runs after matching, not before.
  static const std::regex kWord(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">"
      "([^<]*)</word>");
  std::vector<WordBox> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kWord);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    words.push_back(WordBox{UnescapeXml(m[5]), std::stod(m[1]), std::stod(m[2]),
                            std::stod(m[3]), std::stod(m[4])});
  }
  return words;
}

std::vector<std::string> ListFonts(const std::string& path) {
  std::istringstream lines(RunTool("pdffonts " + Quoted(path)).text);
  std::vector<std::string> fonts;
  std::string line;
  // pdffonts prints a line of column names and a line of dashes before the fonts.
  int header = 2;
  while (std::getline(lines, line)) {
    if (header > 0) {
      --header;
      continue;
    }
    fonts.push_back(line);
  }
  return fonts;
}

std::string ReaderComplaints(const std::string& path) {
  std::string complaints;
  const ToolOutput qpdf = RunTool("qpdf --check " + Quoted(path));
  // A zero exit status is not enough: the sentence reporting no errors must be there too.
  if (qpdf.status != 0 || qpdf.text.find("No syntax or stream encoding errors") == std::string::npos) {
    complaints += "qpdf: " + qpdf.text;
  }
  // Ghostscript and MuPDF are consulted only where installed, while qpdf is always run. Both are
  // told to be quiet, so any output left counts as a complaint.
  if (HaveProgram("gs")) {
    const ToolOutput gs = RunTool("gs -q -o /dev/null -sDEVICE=nullpage " + Quoted(path));
    if (gs.status != 0 || !gs.text.empty()) complaints += "gs: " + gs.text;
  }
  if (HaveProgram("mutool")) {
    ToolOutput mutool = RunTool("mutool draw -q -o /dev/null " + Quoted(path));
    // Debian's MuPDF is built without colour management and says so for every colour image.
    const std::string no_icc = "warning: ICC support is not available\n";
    for (size_t at = mutool.text.find(no_icc); at != std::string::npos; at = mutool.text.find(no_icc)) {
      mutool.text.erase(at, no_icc.size());
    }
    if (mutool.status != 0 || !mutool.text.empty()) complaints += "mutool: " + mutool.text;
  }
  return complaints;
}

}  // namespace testing_support
