#include "allocation_fault.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace allocation_fault {
namespace {

std::atomic<bool> armed{false};
std::thread::id allowed_thread;  // Written before `armed` is set, read after it is seen.

bool FailsHere() { return armed.load() && std::this_thread::get_id() != allowed_thread; }

}  // namespace

void FailOffThisThread() {
  allowed_thread = std::this_thread::get_id();
  armed.store(true);
}

void Disarm() { armed.store(false); }

}  // namespace allocation_fault

// Defined in a file of their own, so that no caller sees them inlined beside its own delete.
void* operator new(std::size_t size) {
  if (allocation_fault::FailsHere()) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
