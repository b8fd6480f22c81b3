// Errors as values: a Status is either OK or carries a message; Result<T> is a value or an error.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace base {

// The outcome of an operation: OK, or an error with a human-readable message. An error may be a
// refusal: an input turned down on purpose (not a regular file, over its size limit), which callers
// that pass over ordinary read errors still want to report. Memory running out is an error of its
// own kind, which a caller reports as such whatever step met it.
class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message), true, false); }
  static Status Refusal(std::string message) { return Status(std::move(message), true, true); }
  static Status OutOfMemory() {
    Status status("out of memory", true, false);
    status.out_of_memory_ = true;
    return status;
  }

  bool ok() const { return !failed_; }
  bool refused() const { return refused_; }
  bool out_of_memory() const { return out_of_memory_; }
  const std::string& message() const { return message_; }

 private:
  Status(std::string message, bool failed, bool refused)
      : message_(std::move(message)), failed_(failed), refused_(refused) {}
  std::string message_;
  bool failed_ = false;
  bool refused_ = false;
  bool out_of_memory_ = false;
};

// Either a value of type T or an error Status. Never both.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}               // NOLINT: implicit by design
  Result(Status error) : status_(std::move(error)) {}         // NOLINT: implicit by design

  bool ok() const { return value_.has_value(); }
  const Status& status() const { return status_; }
  const std::string& error() const { return status_.message(); }

  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace base
