#include "allocation_fault.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace allocation_fault {
namespace {

enum class Mode { kOff, kFailAll, kFailNth, kCount };

std::atomic<Mode> mode{Mode::kOff};
std::atomic<Threads> watched{Threads::kOthers};
std::thread::id arming_thread;  // Written before `mode` is set, read after it is seen.
std::atomic<long> counted{0};
std::atomic<long> failing{0};
std::atomic<bool> failed{false};

bool Watched() {
  const bool arming = std::this_thread::get_id() == arming_thread;
  return watched.load() == Threads::kThisOne ? arming : !arming;
}

void Arm(Mode armed, Threads threads, long nth) {
  mode.store(Mode::kOff);
  arming_thread = std::this_thread::get_id();
  watched.store(threads);
  counted.store(0);
  failing.store(nth);
  failed.store(false);
  mode.store(armed);
}

}  // namespace

// Whether the allocation being made now must fail.
bool FailsHere() {
  const Mode now = mode.load();
  if (now == Mode::kOff || !Watched()) return false;
  if (now == Mode::kFailAll) return true;
  const long number = counted.fetch_add(1) + 1;
  if (now != Mode::kFailNth || number != failing.load()) return false;
  failed.store(true);
  return true;
}

void FailOffThisThread() { Arm(Mode::kFailAll, Threads::kOthers, 0); }
void FailNth(long nth, Threads threads) { Arm(Mode::kFailNth, threads, nth); }
void Count(Threads threads) { Arm(Mode::kCount, threads, 0); }
long Counted() { return counted.load(); }
bool Failed() { return failed.load(); }
void Disarm() { mode.store(Mode::kOff); }

}  // namespace allocation_fault

// Defined in a file of their own, so that no caller sees them inlined beside its own delete.
void* operator new(std::size_t size) {
  if (allocation_fault::FailsHere()) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
