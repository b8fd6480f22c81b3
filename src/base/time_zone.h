// Local time: conversion between instants and the calendar time of one time zone, so that the
// layers above never ask the C library for the process's zone themselves.
#pragma once

#include <cstdint>
#include <ctime>

namespace base {

// Converts between instants (seconds since 1970-01-01 00:00:00 UTC) and local calendar time.
class TimeZone {
 public:
  virtual ~TimeZone() = default;
  // The local calendar time of `seconds`; false when it cannot be represented.
  virtual bool ToLocal(int64_t seconds, std::tm& local) const = 0;
  // The instant of `local`, whose fields may run out of range (they are carried over, as a 29
  // February of a common year becomes 1 March) and whose tm_isdst -1 lets the zone decide. Fills in
  // the normalised fields; false when there is no such instant.
  virtual bool FromLocal(std::tm& local, int64_t& seconds) const = 0;
};

// The zone this process runs in, as the C library knows it (TZ, or the system's setting).
const TimeZone& ProcessTimeZone();

}  // namespace base
