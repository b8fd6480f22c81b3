#include "reporting/table.h"

#include <string_view>

namespace reporting {
namespace {

// CR bytes carry no meaning in test data: dropping them makes CR LF files read like LF files and
// keeps a stray CR from sticking to the last field of a line (where it would spoil a date or a
// verdict compared later).
std::string WithoutCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

// Only blanks make a line blank; a tab is content.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

// A line that starts with "ppe:" carries its item list between its first and second colon (or after
// the first colon when there is no second). The marker anywhere else is ordinary text: a note such as
// "checked; ppe: glasses reviewed" is data, not an item list.
std::string_view PpeItems(std::string_view line) {
  if (!line.starts_with("ppe:")) return line;
  size_t first = line.find(':');
  size_t second = line.find(':', first + 1);
  if (second == std::string_view::npos) return line.substr(first + 1);
  return line.substr(first + 1, second - first - 1);
}

Row SplitFields(std::string_view line) {
  Row row;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      row.emplace_back(line.substr(start));
      return row;
    }
    row.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

NumberedTable ParseTable(std::string_view text) {
  NumberedTable table;
  size_t start = 0;
  for (size_t line_number = 1; start <= text.size(); ++line_number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!IsBlank(line)) {
      table.rows.push_back(SplitFields(PpeItems(line)));
      table.lines.push_back(line_number);
    }
    start = end + 1;
  }
  return table;
}

std::string Plural(size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

base::Result<Table> ReadCSVFile(std::string_view text) { return ReadNumberedTable(text).rows; }

NumberedTable ReadNumberedTable(std::string_view text) {
  return ParseTable(WithoutCarriageReturns(text));
}

base::Result<std::string> GetAt(const Row& row, size_t i) {
  if (i < row.size()) return row[i];
  return base::Status::Error("index out of range [" + std::to_string(i) + "] with length " +
                             std::to_string(row.size()));
}

base::Status RequireFields(const Row& row, size_t line_number, size_t needed) {
  if (row.size() >= needed) return base::Status::Ok();
  return base::Status::Error("line " + std::to_string(line_number) + " has " +
                             Plural(row.size(), "field") + ", the report needs at least " +
                             std::to_string(needed));
}

}  // namespace reporting
