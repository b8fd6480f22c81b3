/*
 * Turns comma-separated text into rows of separately owned strings and checks row lengths for code
 * that indexes into them. TextTable::Parse does the parsing under the given limits, and its
 * failure status is handed on as it is. ReadTable runs ReadNumberedTable and drops the line
 * numbers.
 */
#include "reporting/table.h"

#include <string_view>
#include <utility>

#include "reporting/text_table.h"

namespace reporting {
namespace {

// Only a count of 1 stays singular: "0 fields", "1 field", "2 fields".
std::string Plural(size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

base::Result<Table> ReadTable(std::string_view text, FieldLimits limits) {
  base::Result<NumberedTable> table = ReadNumberedTable(text, limits);
  if (!table.ok()) return table.status();
  return std::move(table.value().rows);
}

base::Result<NumberedTable> ReadNumberedTable(std::string_view text, FieldLimits limits) {
  // This reader serves the fit report's few rows; list reports keep the one-buffer table itself.
  base::Result<TextTable> parsed = TextTable::Parse(std::string(text), limits);
  if (!parsed.ok()) return parsed.status();
  const TextTable& views = parsed.value();
  NumberedTable table;
  table.rows.resize(views.size());
  for (size_t r = 0; r < views.size(); ++r) {
    const RowView row = views[r];
    table.rows[r].reserve(row.size());
    // Each field is copied into its own string, so the result outlives `parsed`, which ends with
    // this function.
    for (size_t c = 0; c < row.size(); ++c) table.rows[r].emplace_back(row[c]);
  }
  table.lines = views.LineNumbers();
  return table;
}

base::Result<std::string> GetAt(const Row& row, size_t i) {
  // An index equal to the length already fails: field 7 of a 7-field row gives "index out of range
  // [7] with length 7".
  if (i < row.size()) return row[i];
  return base::Status::Error("index out of range [" + std::to_string(i) + "] with length " +
                             std::to_string(row.size()));
}

base::Status RequireFields(const Row& row, size_t line_number, size_t needed) {
  return RequireFields(row.size(), line_number, needed);
}

base::Status RequireFields(size_t fields, size_t line_number, size_t needed) {
  if (fields >= needed) return base::Status::Ok();
  return base::Status::Error("line " + std::to_string(line_number) + " has " +
                             Plural(fields, "field") + ", the report needs at least " +
                             std::to_string(needed));
}

}  // namespace reporting
