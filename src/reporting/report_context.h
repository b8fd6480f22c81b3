// What a renderer takes from outside the document and its records: the moment of the run and the
// time zone its dates are shown in.
#pragma once

#include <ctime>

#include "base/time_zone.h"

namespace reporting {

struct ReportContext {
  std::time_t now;             // The run's clock reading ("Generated ..." date line).
  const base::TimeZone& zone;  // Local time for every date on the page.
};

}  // namespace reporting
