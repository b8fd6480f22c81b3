#include "cli/notice.h"

#include <string>
#include <vector>

namespace cli {
namespace {

void SendNotice(System& system, std::ostream& out, const char* event,
                std::chrono::milliseconds time_limit) {
  // The console lines printed so far must reach a pipe before anything the notice adds.
  out.flush();
  std::string failure = system.RunProgram(system.Root() + kNoticeProgram,
                                          {"Keltro_frontend", "no_target", event}, time_limit);
  if (!failure.empty()) out << failure << '\n';
}

}  // namespace

void SendCompleteNotice(System& system, std::ostream& out, std::chrono::milliseconds time_limit) {
  SendNotice(system, out, "pdf_done", time_limit);
}

void SendFailureNotice(System& system, std::ostream& out, std::chrono::milliseconds time_limit) {
  SendNotice(system, out, "pdf_fail", time_limit);
}

}  // namespace cli
