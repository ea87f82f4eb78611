#pragma once
// Counts heap allocations in a benchmark program (include in exactly one file per program).

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The replacement pairs malloc with free on purpose; GCC cannot see that the pair is consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
inline std::atomic<uint64_t> allocations{0};
inline uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
} // namespace bench

void* operator new(std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
