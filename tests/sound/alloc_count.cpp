// Global operator new/delete that count allocations, so tests can show
// that the audio path allocates nothing.
#include "alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Total of calls to the operator new forms below, failed ones included; the deletes never lower
// it, so a caller compares two readings.
std::atomic<std::size_t> gAllocations{0};

void* allocate(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be thrown as a failure here, so zero bytes are
  // requested as one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace vantor::sound::test {
std::size_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace vantor::sound::test

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
// Bypasses allocate, whose bad_alloc would terminate the program inside a noexcept function;
// failure returns null instead.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
// Must stay paired with malloc in the forms above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
