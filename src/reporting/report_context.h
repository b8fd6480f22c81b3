// What a renderer takes from outside the document: where it prints, the clock, the fixed folders.
#pragma once

#include <ctime>
#include <ostream>
#include <string>

namespace reporting {

struct ReportContext {
  std::ostream& out;            // Console lines the renderers print themselves.
  std::time_t now;              // The moment the report is drawn ("Generated ..." date line).
  std::string fixed_root;       // Prefix of the instrument's fixed folders; empty on the device.
};

}  // namespace reporting
