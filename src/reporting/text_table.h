// A table of test data held in one buffer: the text itself, and where each row starts and ends.
// Rows are views into it, so a parsed table costs its text and 8 bytes a row, however many fields
// it has (a table built in code, and a row with quoted fields, also keep their fields' bounds,
// since their fields may hold commas).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "reporting/table.h"

namespace reporting {

// One row of a TextTable; valid while the table lives and is not changed. The table keeps only
// where each row starts and ends: the view finds the fields when it is made, in one pass over the
// row, and keeps where the first few start, so that the columns a report draws are found at once.
class RowView {
 public:
  // `row` is the row's text: its fields and the commas between them.
  explicit RowView(std::string_view row);
  // A row built in code, whose fields may hold commas: `bounds` holds each field's start in `text`
  // and then the row's end + 1 (`fields` + 1 entries).
  RowView(const char* text, const uint32_t* bounds, size_t fields)
      : fields_(fields), text_(text), bounds_(bounds) {}
  size_t size() const { return fields_; }
  // Field `i` (less than size()): the exact bytes between its commas, or of a quoted field the
  // text between its quotes with each doubled quote made one.
  std::string_view operator[](size_t i) const;

 private:
  static constexpr size_t kKeptStarts = 16;  // More than any report draws.

  std::string_view row_;
  size_t fields_ = 1;
  const char* text_ = nullptr;        // A row built in code: its table's text,
  const uint32_t* bounds_ = nullptr;  // and its fields' bounds.
  // The starts of fields 0 to kKeptStarts (as far as the row has them), within `row_`.
  std::array<uint32_t, kKeptStarts + 1> starts_{};
};

// Contract: rows keep their order and their fields' exact bytes; a row is the span of its line (or
// of its "ppe:" items) and its fields are the pieces between its commas. A field that starts with a
// double quote and ends with the quote before a comma or the row's end is quoted, as spreadsheets
// write a field (RFC 4180, within one line): its text is what the quotes hold, a doubled quote
// standing for one, commas included. Any other field, a quote in it or not, is its bytes as they
// are.
class TextTable {
 public:
  TextTable() = default;
  // A table of rows built in code; each field is copied into the buffer.
  TextTable(const Table& rows);  // NOLINT: implicit on purpose, tables built in code read alike.

  // Parses test data the way ReadTable does, keeping `text` itself as the buffer. Fails for a
  // text of 4 GiB or more, which the offsets cannot address, and for data over a field limit
  // (`limits`), which is counted in one pass before any row is built.
  static base::Result<TextTable> Parse(std::string text, FieldLimits limits = {});

  size_t size() const { return rows_.size(); }
  bool empty() const { return size() == 0; }
  // The line of the text row `r` came from, counted from 1 with blank lines included; for a table
  // built in code, r + 1. LineOf counts from the start, LineNumbers gives all in one pass.
  size_t LineOf(size_t r) const;
  std::vector<size_t> LineNumbers() const;
  RowView operator[](size_t r) const {
    const RowSpan row = rows_[r];
    if (!code_bounds_.empty()) {
      // For a table built in code, `start` indexes its first bound and `length` counts its fields.
      return RowView(text_.data(), code_bounds_.data() + row.start, row.length);
    }
    if (!quoted_rows_.empty()) return QuotedRowView(r);
    return RowView(std::string_view(text_).substr(row.start, row.length));
  }

 private:
  // Where row `r` starts in the text.
  size_t TextStart(size_t r) const {
    return code_bounds_.empty() ? rows_[r].start : code_bounds_[rows_[r].start];
  }

  // Row `r` of a parsed table some of whose rows hold quoted fields.
  RowView QuotedRowView(size_t r) const;
  // Takes the quotes out of row `r`'s quoted fields (if it has any), in the buffer, and keeps the
  // bounds of its fields.
  void UnquoteRow(size_t r);

  struct RowSpan {
    uint32_t start;
    uint32_t length;
  };
  // A parsed row with quoted fields: its fields' bounds are quoted_bounds_[first_bound] on, as a
  // table built in code keeps them.
  struct QuotedRow {
    uint32_t row;
    uint32_t first_bound;
    uint32_t fields;
  };

  std::string text_;
  std::vector<RowSpan> rows_;
  // Only for a table built in code, whose fields may hold commas: per row its fields' starts, then
  // its end + 1.
  std::vector<uint32_t> code_bounds_;
  // The rows with quoted fields, in row order, and their fields' bounds.
  std::vector<QuotedRow> quoted_rows_;
  std::vector<uint32_t> quoted_bounds_;
};

}  // namespace reporting
