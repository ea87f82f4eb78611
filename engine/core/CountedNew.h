#pragma once
// Replaces every form of the global operator new and delete so that a program counts its heap allocations in
// lw::Allocations (the game for --stats, the tests and the benchmarks to hold play at none). Include in exactly
// one file of each program, and set lw::Allocations::Counted() there.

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
// Every form of new is replaced, so whatever form a library uses (the standard library's temporary buffers take
// the nothrow one) its memory comes from malloc like the delete that frees it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    lw::Allocations::Counter().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    lw::Allocations::Counter().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
static void* AlignedAllocation(std::size_t n, std::align_val_t a) {
    lw::Allocations::Counter().fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t size = ((n ? n : 1) + align - 1) / align * align;
    return std::aligned_alloc(align, size);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = AlignedAllocation(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = AlignedAllocation(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AlignedAllocation(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AlignedAllocation(n, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
