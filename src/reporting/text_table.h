// A table of test data held in one buffer: the text of all fields back to back, and where each field
// starts. Rows are views into it, so a million-row table costs little more than its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "reporting/table.h"

namespace reporting {

// One row of a TextTable; valid while the table lives and is not changed.
class RowView {
 public:
  RowView(const char* text, const uint32_t* bounds, size_t fields)
      : text_(text), bounds_(bounds), fields_(fields) {}
  size_t size() const { return fields_; }
  // Field `i` (less than size()): the exact bytes between its commas.
  std::string_view operator[](size_t i) const {
    return std::string_view(text_ + bounds_[i], bounds_[i + 1] - 1 - bounds_[i]);
  }

 private:
  const char* text_;
  const uint32_t* bounds_;  // size() + 1 entries: each field's start, then the row's end + 1.
  size_t fields_;
};

// Contract: rows keep their order and their fields' exact bytes; a field is the span from its start
// up to one byte before the next field's start (the separator, which is never part of a field).
class TextTable {
 public:
  TextTable() = default;
  // A table of rows built in code; each field is copied into the buffer.
  TextTable(const Table& rows);  // NOLINT: implicit on purpose, tables built in code read alike.

  // Parses test data the way ReadCSVFile does, keeping `text` itself as the buffer. Fails for a
  // text of 4 GiB or more, which the offsets cannot address, and for data over a field limit
  // (`limits`), which is counted in one pass before any row is built.
  static base::Result<TextTable> Parse(std::string text, FieldLimits limits = {});

  size_t size() const { return row_bounds_.empty() ? 0 : row_bounds_.size() - 1; }
  // Whether every field is ASCII, found while the table is read: such fields read the same in any
  // encoding, and a caller drawing them need not look at each again.
  bool AllAscii() const { return all_ascii_; }
  bool empty() const { return size() == 0; }
  // The line of the text row `r` came from, counted from 1 with blank lines included; for a table
  // built in code, r + 1. LineOf counts from the start, LineNumbers gives all in one pass.
  size_t LineOf(size_t r) const;
  std::vector<size_t> LineNumbers() const;
  RowView operator[](size_t r) const {
    const uint32_t first = row_bounds_[r];
    return RowView(text_.data(), bounds_.data() + first, row_bounds_[r + 1] - first - 1);
  }

 private:
  void AddField(size_t start) { bounds_.push_back(static_cast<uint32_t>(start)); }

  std::string text_;
  std::vector<uint32_t> bounds_;      // Per row: its fields' starts, then its end + 1.
  std::vector<uint32_t> row_bounds_;  // Index into bounds_ of each row's first entry, then the end.
  bool all_ascii_ = true;
};

}  // namespace reporting
