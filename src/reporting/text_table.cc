#include "reporting/text_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "base/text_encoding.h"

namespace reporting {
namespace {

// CR bytes carry no meaning in test data: dropping them makes CR LF files read like LF files and
// keeps a stray CR from sticking to the last field of a line (where it would spoil a date or a
// verdict compared later). Done in place, so that the text is never held twice.
void RemoveCarriageReturns(std::string& text) {
  // Most data has none: looking for the first is a fast library search over the whole text.
  const size_t first = text.find('\r');
  if (first == std::string::npos) return;
  text.erase(std::remove(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), '\r'),
             text.end());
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

// Calls `visit(row_text, line_number)` for each kept line of `text`, its "ppe:" items already cut
// out, until it returns false.
template <typename Visit>
void ForEachRowText(std::string_view text, Visit visit) {
  size_t start = 0;
  for (size_t line_number = 1; start <= text.size(); ++line_number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (!IsBlank(line) && !visit(PpeItems(line), line_number)) return;
    start = end + 1;
  }
}

// Where the quoted field that starts at `start` of `row` (row[start] is a double quote) ends: just
// past its closing quote, when that quote is followed by a comma or the row's end. npos when the
// field is no well-formed quoted field (no closing quote, or text after it), which then reads as
// unquoted text up to its comma.
size_t QuotedFieldEnd(std::string_view row, size_t start) {
  for (size_t at = start + 1;;) {
    const size_t quote = row.find('"', at);
    if (quote == std::string_view::npos) return std::string_view::npos;
    if (quote + 1 < row.size() && row[quote + 1] == '"') {
      at = quote + 2;  // A doubled quote stands for one quote of the field.
      continue;
    }
    if (quote + 1 == row.size() || row[quote + 1] == ',') return quote + 1;
    return std::string_view::npos;
  }
}

// Calls `visit(field, quoted)` for each field of a row that may hold quoted fields: `field` is the
// field as it stands in the row, its quotes included when `quoted`.
template <typename Visit>
void ForEachQuotedRowField(std::string_view row, Visit visit) {
  size_t start = 0;
  while (true) {
    size_t end = std::string_view::npos;
    bool quoted = false;
    if (start < row.size() && row[start] == '"') {
      end = QuotedFieldEnd(row, start);
      quoted = end != std::string_view::npos;
    }
    if (!quoted) end = std::min(row.find(',', start), row.size());
    visit(row.substr(start, end - start), quoted);
    if (end == row.size()) return;
    start = end + 1;
  }
}

// A row's field count; `may_quote`: the data holds a double quote somewhere.
size_t CountFields(std::string_view row_text, bool may_quote) {
  if (may_quote && row_text.find('"') != std::string_view::npos) {
    size_t fields = 0;
    ForEachQuotedRowField(row_text, [&fields](std::string_view, bool) { ++fields; });
    return fields;
  }
  // A plain loop the compiler vectorises, where std::count stays a byte at a time; 32 bits suffice
  // (Parse refuses a text of 4 GiB or more before counting) and keep the vector lanes many.
  uint32_t commas = 0;
  for (char c : row_text) commas += c == ',';
  return commas + size_t{1};
}

// Calls `at(offset)` for each comma in `text`, in order. Eight bytes are looked at in one word:
// the word's bytes equal to a comma become zero, and a carry-free test marks exactly those with
// their top bit (a plain "has zero byte" test can also mark a byte above a real zero).
template <typename At>
void ForEachComma(std::string_view text, At at) {
  constexpr uint64_t kCommas = 0x2c2c2c2c2c2c2c2cull;
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const uint64_t x = word ^ kCommas;
    uint64_t marks = ~(((x & kLow7) + kLow7) | x | kLow7);
    for (; marks != 0; marks &= marks - 1) at(i + static_cast<size_t>(std::countr_zero(marks)) / 8);
  }
  for (; i < text.size(); ++i) {
    if (text[i] == ',') at(i);
  }
}

// How many rows and fields the table will hold.
struct TableSize {
  size_t rows = 0;
  size_t fields = 0;
};

// Counts the rows and checks the field limits before any row is built, so that data made of
// commas or line ends, or rows too short for the report, are refused at the cost of one pass.
base::Result<TableSize> CountRows(std::string_view text, FieldLimits limits, bool may_quote) {
  TableSize size;
  base::Status refusal;
  ForEachRowText(text, [&](std::string_view row_text, size_t line_number) {
    const size_t in_row = CountFields(row_text, may_quote);
    ++size.rows;
    size.fields += in_row;
    if (in_row < limits.at_least) {
      refusal = RequireFields(in_row, line_number, limits.at_least);
    } else if (in_row > limits.per_row) {
      refusal = base::Status::Refusal("line " + std::to_string(line_number) + " has " +
                                      std::to_string(in_row) + " fields, more than the limit of " +
                                      std::to_string(limits.per_row) + " a row");
    } else if (size.fields > limits.total) {
      refusal = base::Status::Refusal("the data has more than " + std::to_string(limits.total) +
                                      " fields, the limit");
    }
    return refusal.ok();
  });
  if (!refusal.ok()) return refusal;
  return size;
}

}  // namespace

RowView::RowView(std::string_view row) : row_(row) {
  ForEachComma(row, [this](size_t comma) {
    if (fields_ <= kKeptStarts) starts_[fields_] = static_cast<uint32_t>(comma + 1);
    ++fields_;
  });
}

std::string_view RowView::operator[](size_t i) const {
  if (bounds_ != nullptr) {
    return std::string_view(text_ + bounds_[i], bounds_[i + 1] - 1 - bounds_[i]);
  }
  size_t start = starts_[std::min(i, kKeptStarts)];
  for (size_t k = kKeptStarts; k < i; ++k) start = row_.find(',', start) + 1;
  if (i + 1 == fields_) return row_.substr(start);
  const size_t end = i < kKeptStarts ? starts_[i + 1] - 1 : row_.find(',', start);
  return row_.substr(start, end - start);
}

TextTable::TextTable(const Table& rows) {
  for (const Row& row : rows) {
    rows_.push_back(RowSpan{static_cast<uint32_t>(code_bounds_.size()),
                            static_cast<uint32_t>(row.size())});
    for (const std::string& field : row) {
      code_bounds_.push_back(static_cast<uint32_t>(text_.size()));
      text_.append(field).push_back(',');
    }
    if (!row.empty()) text_.back() = '\n';  // So that LineOf counts rows built in code as lines.
    code_bounds_.push_back(static_cast<uint32_t>(text_.size()));
  }
}

RowView TextTable::QuotedRowView(size_t r) const {
  const auto found = std::lower_bound(
      quoted_rows_.begin(), quoted_rows_.end(), r,
      [](const QuotedRow& quoted, size_t row) { return quoted.row < row; });
  if (found == quoted_rows_.end() || found->row != r) {
    const RowSpan row = rows_[r];
    return RowView(std::string_view(text_).substr(row.start, row.length));
  }
  return RowView(text_.data(), quoted_bounds_.data() + found->first_bound, found->fields);
}

// The row is rewritten where it stands, each field's text (a quoted one without its quotes, a
// doubled quote as one) followed by one separator byte; the text only shrinks, so nothing is
// overwritten before it is read. What the row no longer needs becomes blanks.
void TextTable::UnquoteRow(size_t r) {
  const RowSpan span = rows_[r];
  char* const text = text_.data();
  const std::string_view row(text + span.start, span.length);
  bool any_quoted = false;
  ForEachQuotedRowField(row, [&any_quoted](std::string_view, bool quoted) {
    any_quoted = any_quoted || quoted;
  });
  if (!any_quoted) return;
  QuotedRow entry{static_cast<uint32_t>(r), static_cast<uint32_t>(quoted_bounds_.size()), 0};
  size_t write = span.start;
  ForEachQuotedRowField(row, [&](std::string_view field, bool quoted) {
    quoted_bounds_.push_back(static_cast<uint32_t>(write));
    if (quoted) {
      for (size_t i = 1; i + 1 < field.size(); ++i) {
        text[write++] = field[i];
        if (field[i] == '"') ++i;
      }
    } else {
      std::memmove(text + write, field.data(), field.size());
      write += field.size();
    }
    text[write++] = ',';
    ++entry.fields;
  });
  quoted_bounds_.push_back(static_cast<uint32_t>(write));
  std::memset(text + write, ' ', span.start + span.length - write);
  quoted_rows_.push_back(entry);
}

std::vector<size_t> TextTable::LineNumbers() const {
  std::vector<size_t> lines;
  lines.reserve(size());
  size_t line = 1;
  size_t counted_to = 0;
  for (size_t r = 0; r < size(); ++r) {
    for (const size_t start = TextStart(r); counted_to < start; ++counted_to) {
      line += text_[counted_to] == '\n';
    }
    lines.push_back(line);
  }
  return lines;
}

size_t TextTable::LineOf(size_t r) const {
  const size_t start = TextStart(r);
  return 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + start, '\n'));
}

base::Result<TextTable> TextTable::Parse(std::string text, FieldLimits limits) {
  RemoveCarriageReturns(text);
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    return base::Status::Error("test data too large: " + std::to_string(text.size()) + " bytes");
  }
  // Data without a double quote, as a program of the instrument writes it, is split at every comma
  // without looking for quotes again.
  const bool may_quote = text.find('"') != std::string::npos;
  const base::Result<TableSize> size = CountRows(text, limits, may_quote);
  if (!size.ok()) return size.status();
  TextTable table;
  table.text_ = std::move(text);
  table.rows_.reserve(size.value().rows);
  const std::string_view all = table.text_;
  ForEachRowText(all, [&](std::string_view items, size_t) {
    table.rows_.push_back(RowSpan{static_cast<uint32_t>(items.data() - all.data()),
                                  static_cast<uint32_t>(items.size())});
    if (may_quote && items.find('"') != std::string_view::npos) {
      table.UnquoteRow(table.rows_.size() - 1);
    }
    return true;
  });
  return table;
}

}  // namespace reporting
