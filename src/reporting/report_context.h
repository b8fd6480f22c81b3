// What a renderer takes from outside the document and its records: the moment of the run, the
// time zone its dates are shown in, where the logo's bytes come from, and who signs the report.
#pragma once

#include <ctime>
#include <memory>

#include "base/time_zone.h"
#include "pdfwriter/types.h"

namespace pdf {
class Signer;
}  // namespace pdf

namespace reporting {

struct ReportContext {
  std::time_t now;             // The run's clock reading ("Generated ..." date line).
  const base::TimeZone& zone;  // Local time for every date on the page.
  pdf::PictureReader read_picture = {};  // Reads the logo file; without it a logo fails to place.
  std::shared_ptr<const pdf::Signer> signer = {};  // Signs the saved report; none: unsigned.
};

}  // namespace reporting
