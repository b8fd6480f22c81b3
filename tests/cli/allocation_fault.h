// Allocation failure injected off one thread, for the fault tests: while armed, every allocation
// through operator new on any thread but the one that armed it throws std::bad_alloc, so that memory
// runs out on the page compressor's worker alone. The test binary's own operator new; unarmed, it
// only forwards to malloc.
#pragma once

namespace allocation_fault {

// Arms the failure for every thread but the calling one.
void FailOffThisThread();
void Disarm();

}  // namespace allocation_fault
