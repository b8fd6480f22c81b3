// The completion notice: tells the instrument's front end whether the PDF was made.
#pragma once

#include <chrono>
#include <ostream>

#include "cli/system.h"

namespace cli {

inline constexpr const char* kNoticeProgram = "/linux-obj/bin/ostrel";
// How long the signalling program may take before it is ended: the front end waits for the run,
// and a program that hangs must not hold it for ever.
inline constexpr std::chrono::milliseconds kNoticeTimeLimit = std::chrono::seconds(10);

// Runs the signalling program with "Keltro_frontend", "no_target", "pdf_done", and waits for it at
// most `time_limit` (then it is ended); a failure, or a program ended so, prints one line on `out`
// and changes nothing else.
void SendCompleteNotice(System& system, std::ostream& out,
                        std::chrono::milliseconds time_limit = kNoticeTimeLimit);
// The same with "pdf_fail".
void SendFailureNotice(System& system, std::ostream& out,
                       std::chrono::milliseconds time_limit = kNoticeTimeLimit);

}  // namespace cli
