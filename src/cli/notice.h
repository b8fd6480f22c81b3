// The completion notice: tells the instrument's front end whether the PDF was made.
#pragma once

#include <ostream>

#include "cli/system.h"

namespace cli {

inline constexpr const char* kNoticeProgram = "/linux-obj/bin/ostrel";

// Runs the signalling program with "Keltro_frontend", "no_target", "pdf_done"; a failure prints one
// line on `out` and changes nothing else.
void SendCompleteNotice(System& system, std::ostream& out);
// The same with "pdf_fail".
void SendFailureNotice(System& system, std::ostream& out);

}  // namespace cli
