// The test program counts its heap allocations, as the game does for --stats, so a test can check that steady
// play allocates nothing. Replaced in the plain forms; the standard library's other forms end in these.

#include <cstdlib>
#include <new>

#include "engine/core/Allocations.h"

// The replacement pairs malloc with free on purpose; GCC cannot see that the pair is consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    lw::Allocations::Counter().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    lw::Allocations::Counter().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
const bool counted = (lw::Allocations::Counted() = true);
} // namespace
