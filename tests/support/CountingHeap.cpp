// The counting replacements of the global operator new and delete (see CountingHeap.h).
#include "support/CountingHeap.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free by design; GCC cannot see that they replace the standard
// pair and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Constant-initialised, so the counters are ready even for allocations made by other files' static
// initialisers.
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gAllocatedBytes{0};
std::atomic<int> gTraceLeft{0};  // stacks still to print

// Prints the current call stack while any are left to print. backtrace_symbols_fd writes straight
// to the descriptor, whereas backtrace_symbols would allocate its result.
void Trace() {
  // Set while this thread prints, so an allocation made by the printing itself returns at the
  // check below instead of recursing.
  thread_local bool inside = false;
  if (inside || gTraceLeft.load(std::memory_order_relaxed) <= 0) return;
  inside = true;
  gTraceLeft.fetch_sub(1);
  void* frames[24];
  const int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  (void)!write(STDERR_FILENO, "----\n", 5);
  inside = false;
}

}  // namespace

// Counts before calling malloc, so a request that fails is counted too. Size 0 is passed on as 1,
// because malloc(0) may return null, which would be taken for a failure here.
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Forwarding means that an array allocation is counted once, in the scalar form.
  return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: with a = 64, a
  // size of 100 becomes 163 / 64 × 64 = 128. The byte counter keeps the requested 100.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return operator new(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The throwing form does the counting; its exception has to end here, because one leaving a
  // noexcept function terminates the program.
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return operator new(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return operator new(size, align, std::nothrow);
}
// free accepts memory from malloc and aligned_alloc alike, so every delete below has this same
// body and ignores size and alignment. Nothing is subtracted, so the counters give totals and not
// what is still in use.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace heapcount {

std::uint64_t Allocations() {
  return gAllocations.load();
}

std::uint64_t Bytes() {
  return gAllocatedBytes.load();
}

void TraceNext(int n) {
  if (n > 0) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the first traced allocation
  }
  // Set after the warm-up, so its allocations do not use up the new count. The value replaces
  // whatever an earlier call had left.
  gTraceLeft = n;
}

}  // namespace heapcount
