// What a renderer takes from outside the document and its records: the moment of the run.
#pragma once

#include <ctime>

namespace reporting {

struct ReportContext {
  std::time_t now;  // The run's clock reading ("Generated ..." date line).
};

}  // namespace reporting
