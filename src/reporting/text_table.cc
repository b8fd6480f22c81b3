#include "reporting/text_table.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace reporting {
namespace {

// CR bytes carry no meaning in test data: dropping them makes CR LF files read like LF files and
// keeps a stray CR from sticking to the last field of a line (where it would spoil a date or a
// verdict compared later). Done in place, so that the text is never held twice.
void RemoveCarriageReturns(std::string& text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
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

}  // namespace

TextTable::TextTable(const Table& rows) {
  for (const Row& row : rows) {
    row_bounds_.push_back(static_cast<uint32_t>(bounds_.size()));
    for (const std::string& field : row) {
      AddField(text_.size());
      text_.append(field).push_back(',');
    }
    if (!row.empty()) text_.back() = '\n';  // So that LineOf counts rows built in code as lines.
    bounds_.push_back(static_cast<uint32_t>(text_.size()));
  }
  row_bounds_.push_back(static_cast<uint32_t>(bounds_.size()));
}

std::vector<size_t> TextTable::LineNumbers() const {
  std::vector<size_t> lines;
  lines.reserve(size());
  size_t line = 1;
  size_t counted_to = 0;
  for (size_t r = 0; r < size(); ++r) {
    const size_t start = bounds_[row_bounds_[r]];
    for (; counted_to < start; ++counted_to) line += text_[counted_to] == '\n';
    lines.push_back(line);
  }
  return lines;
}

size_t TextTable::LineOf(size_t r) const {
  const size_t start = bounds_[row_bounds_[r]];
  return 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + start, '\n'));
}

void TextTable::EndRow(size_t end) { bounds_.push_back(static_cast<uint32_t>(end + 1)); }

base::Result<TextTable> TextTable::Parse(std::string text) {
  RemoveCarriageReturns(text);
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    return base::Status::Error("test data too large: " + std::to_string(text.size()) + " bytes");
  }
  TextTable table;
  table.text_ = std::move(text);
  const std::string_view all = table.text_;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view line = all.substr(start, end - start);
    start = end + 1;
    if (IsBlank(line)) continue;
    const std::string_view items = PpeItems(line);
    table.row_bounds_.push_back(static_cast<uint32_t>(table.bounds_.size()));
    const size_t base = static_cast<size_t>(items.data() - all.data());
    size_t field = 0;
    for (;;) {
      table.AddField(base + field);
      const size_t comma = items.find(',', field);
      if (comma == std::string_view::npos) break;
      field = comma + 1;
    }
    table.EndRow(base + items.size());
  }
  table.row_bounds_.push_back(static_cast<uint32_t>(table.bounds_.size()));
  table.bounds_.shrink_to_fit();
  table.row_bounds_.shrink_to_fit();
  return table;
}

}  // namespace reporting
