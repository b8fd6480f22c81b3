// The table reader: comma-separated test data, from a file or an inline block, as rows of fields.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"

namespace reporting {

// One line of test data: the exact bytes between commas, never trimmed, unquoted or converted.
using Row = std::vector<std::string>;
// The rows in the order of their lines; rows may differ in length.
using Table = std::vector<Row>;

// Reads `file`: text holding a comma is the data itself (an inline block), anything else is a path
// read whole. CR bytes are removed, blank lines skipped, "ppe:" lines cut to their item list, and each
// line split at every comma. Fails only when the file cannot be read.
base::Result<Table> ReadCSVFile(const std::string& file);

// Field `i` of `row`, or an error "index out of range [i] with length n".
base::Result<std::string> GetAt(const Row& row, size_t i);

// Checks that `row` holds at least `needed` fields; the error names the row (counted from 1 in the
// data), the fields it has and the fields it needs.
base::Status RequireFields(const Row& row, size_t row_number, size_t needed);

}  // namespace reporting
