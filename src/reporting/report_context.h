// What a renderer takes from outside the document and its records: the moment of the run, the
// time zone its dates are shown in, and where the logo's bytes come from.
#pragma once

#include <ctime>

#include "base/time_zone.h"
#include "pdfwriter/types.h"

namespace reporting {

struct ReportContext {
  std::time_t now;             // The run's clock reading ("Generated ..." date line).
  const base::TimeZone& zone;  // Local time for every date on the page.
  pdf::PictureReader read_picture = {};  // Reads the logo file; without it a logo fails to place.
};

}  // namespace reporting
