// The table reader: comma-separated test data, from a file or an inline block, as rows of fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace reporting {

// One line of test data: the exact bytes between commas, never trimmed, unquoted or converted.
using Row = std::vector<std::string>;
// The rows in the order of their lines; rows may differ in length.
using Table = std::vector<Row>;

// Parses test data `text` (an inline block or a file's content, as run control read it): CR bytes
// are removed, blank lines skipped, lines starting with "ppe:" cut to their item list, and each line
// split at every comma (TextTable::Parse does the parsing). Text never fails to parse; the result
// type leaves room for checks of the text itself.
base::Result<Table> ReadCSVFile(std::string_view text);

// A table with the line of the text each row came from, counted from 1 with blank lines included,
// so that a message about a row names the line a person finds in their editor.
struct NumberedTable {
  Table rows;
  std::vector<size_t> lines;  // One per row.
};

// ReadCSVFile with the line numbers.
NumberedTable ReadNumberedTable(std::string_view text);

// Field `i` of `row`, or an error "index out of range [i] with length n".
base::Result<std::string> GetAt(const Row& row, size_t i);

// Checks that `row` holds at least `needed` fields; the error names the row's line in the text, the
// fields it has and the fields it needs: "line 5 has 2 fields, the report needs at least 9".
base::Status RequireFields(const Row& row, size_t line_number, size_t needed);
// The same for a row of `fields` fields.
base::Status RequireFields(size_t fields, size_t line_number, size_t needed);

}  // namespace reporting
