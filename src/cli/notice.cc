#include "cli/notice.h"

#include <string>
#include <vector>

namespace cli {
namespace {

void SendNotice(System& system, std::ostream& out, const char* event) {
  // The console lines printed so far must reach a pipe before anything the notice adds.
  out.flush();
  std::string failure =
      system.RunProgram(system.Root() + kNoticeProgram, {"Keltro_frontend", "no_target", event});
  if (!failure.empty()) out << failure << '\n';
}

}  // namespace

void SendCompleteNotice(System& system, std::ostream& out) { SendNotice(system, out, "pdf_done"); }

void SendFailureNotice(System& system, std::ostream& out) { SendNotice(system, out, "pdf_fail"); }

}  // namespace cli
