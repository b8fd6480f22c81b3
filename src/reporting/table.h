// The table reader: comma-separated test data, from a file or an inline block, as rows of fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace reporting {

// One line of test data: the exact bytes between commas, never trimmed or converted; only a field
// quoted as spreadsheets quote one loses its quotes (TextTable).
using Row = std::vector<std::string>;
// The rows in the order of their lines; rows may differ in length.
using Table = std::vector<Row>;

// Limits that keep memory in proportion to the data whatever it holds, set far above any real test
// data: a data file is refused unread beyond kMaxDataBytes, and data with a row of more than
// kMaxFieldsPerRow fields or more than kMaxFields fields in all is refused before its table is built.
// A list report's table costs its text and 8 bytes a row, whatever the fields (text_table.h); the
// fit report keeps each field as a text of its own and has a lower limit (kMaxFitReportFields).
inline constexpr uint64_t kMaxDataBytes = 256ull << 20;
inline constexpr size_t kMaxFieldsPerRow = 1000;
inline constexpr size_t kMaxFields = 50'000'000;

// The field limits one parse applies; tests give smaller ones.
struct FieldLimits {
  size_t per_row = kMaxFieldsPerRow;
  size_t total = kMaxFields;
  size_t at_least = 0;  // A row with fewer fields is refused, naming its line (RequireFields).
};

// Parses test data `text` (an inline block or a file's content, as run control read it): CR bytes
// are removed, blank lines skipped, lines starting with "ppe:" cut to their item list, and each line
// split at every comma outside a quoted field (TextTable::Parse does the parsing). Fails only when
// the data goes over a field limit (a Status::Refusal naming the limit and the line) or is 4 GiB or
// more.
base::Result<Table> ReadTable(std::string_view text, FieldLimits limits = {});

// A table with the line of the text each row came from, counted from 1 with blank lines included,
// so that a message about a row names the line a person finds in their editor.
struct NumberedTable {
  Table rows;
  std::vector<size_t> lines;  // One per row.
};

// ReadTable with the line numbers.
base::Result<NumberedTable> ReadNumberedTable(std::string_view text,
                                              FieldLimits limits = {});

// Field `i` of `row`, or an error "index out of range [i] with length n".
base::Result<std::string> GetAt(const Row& row, size_t i);

// Checks that `row` holds at least `needed` fields; the error names the row's line in the text, the
// fields it has and the fields it needs: "line 5 has 2 fields, the report needs at least 9".
base::Status RequireFields(const Row& row, size_t line_number, size_t needed);
// The same for a row of `fields` fields.
base::Status RequireFields(size_t fields, size_t line_number, size_t needed);

}  // namespace reporting
