// The fit report's reader and its record line; the layout is in fit_report_render.cc.
#include "reporting/fit_report.h"

#include <utility>

namespace reporting {
namespace {

constexpr const char* kPpeLineHint =
    " (in PC mode the last line is the protective equipment list, \"ppe:...\", and the bottom line"
    " the one before it)";

// Header, Mask and Bottom always; PPE as well in PC mode. The steps between may be none.
size_t MinimumRows(bool pc_mode) { return pc_mode ? 4 : 3; }

// Checks every row the report reads against the fields it reads from it, in table order, so the
// error names the first short row of the data.
base::Status CheckShape(const NumberedTable& numbered, bool pc_mode) {
  const Table& table = numbered.rows;
  size_t bottom = table.size() - (pc_mode ? 2 : 1);
  for (size_t i = 0; i < table.size(); ++i) {
    size_t needed = 0;
    if (i == 0) {
      needed = kHeaderFields;
    } else if (i == 1) {
      needed = kMaskFields;
    } else if (i < bottom) {
      needed = kStepFields;
    } else if (i == bottom) {
      needed = kBottomFields;
    }
    base::Status status = RequireFields(table[i], numbered.lines[i], needed);
    if (!status.ok() && pc_mode && i == bottom) {
      // Most often the PPE line was left out, and the last step was taken for the bottom line.
      return base::Status::Error(status.message() + kPpeLineHint);
    }
    if (!status.ok()) return status;
  }
  return base::Status::Ok();
}

std::string FormatList(const Row& row) {
  std::string out = "[";
  for (size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += ' ';
    out += row[i];
  }
  return out + "]";
}

std::string FormatRows(const Table& rows) {
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ' ';
    out += FormatList(rows[i]);
  }
  return out + "]";
}

}  // namespace

base::Result<FitReportData> ReadFitReportData(std::string_view text, bool pc_mode) {
  FieldLimits limits;
  limits.total = kMaxFitReportFields;
  base::Result<NumberedTable> read = ReadNumberedTable(text, limits);
  if (!read.ok()) return read.status();
  NumberedTable& numbered = read.value();
  Table& table = numbered.rows;
  if (table.size() < MinimumRows(pc_mode)) {
    return base::Status::Error("the fit report needs at least " +
                               std::to_string(MinimumRows(pc_mode)) + " rows, the data has " +
                               std::to_string(table.size()));
  }
  base::Status shape = CheckShape(numbered, pc_mode);
  if (!shape.ok()) return shape;

  FitReportData record;
  size_t bottom = table.size() - (pc_mode ? 2 : 1);
  record.header = std::move(table[0]);
  record.mask = std::move(table[1]);
  for (size_t i = 2; i < bottom; ++i) record.steps.push_back(std::move(table[i]));
  record.bottom = std::move(table[bottom]);
  if (pc_mode) record.ppe = std::move(table.back());
  return record;
}

std::string FormatRecordLine(const FitReportData& record) {
  return "&{" + FormatList(record.header) + " " + FormatList(record.mask) + " " +
         FormatList(record.bottom) + " " + FormatRows(record.steps) + " " + FormatList(record.ppe) +
         "}";
}

}  // namespace reporting
