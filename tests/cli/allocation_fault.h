// Allocation failure injected into the fault tests through the test binary's own operator new.
// Unarmed, it only forwards to malloc. Armed, it fails allocations on the threads it watches: the
// one that armed it (the drawing thread of a run driven in-process) or every other one (the page
// compressor's worker), every allocation or only the nth, so that memory can run out at any point
// of a run, not only at its first allocation.
#pragma once

namespace allocation_fault {

// Whose allocations a fault counts and fails: the arming thread's, or every other thread's.
enum class Threads { kThisOne, kOthers };

// Every allocation on any thread but the calling one fails, until Disarm().
void FailOffThisThread();
// Only the `nth` allocation (counted from 1) on `threads` from now on fails; those after it succeed,
// as they do once unwinding has given memory back.
void FailNth(long nth, Threads threads);
// Counts the allocations on `threads` from now on, failing none (for choosing the nth to fail).
void Count(Threads threads);
// The allocations counted since the last Count or FailNth.
long Counted();
// Whether the nth allocation of the last FailNth has come and failed.
bool Failed();
void Disarm();

}  // namespace allocation_fault
