#pragma once
// BlockPool: recycled storage for the small things made and dropped during play (components, life tokens,
// event handlers, steering modifiers, their lists). Blocks come in size classes of 16 bytes up to 2 KiB; a freed
// block goes back to its class's free list and serves the next request of that class, so once a level has
// reserved what its play makes (Reserve, at load), creating and destroying those things allocates nothing.
// Larger requests go straight to the heap. Safe from any thread (one lock); memory is never handed back.
// In the sanitizer build every request goes to the heap, so a use after free is still caught there.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/Life.h"

namespace lw {

class BlockPool final {
public:
    static constexpr size_t GRANULE = 16;
    static constexpr size_t MAX_BLOCK = 2048;
#if defined(LW_SANITIZE_BUILD)
    static constexpr bool RECYCLES = false;
#else
    static constexpr bool RECYCLES = true;
#endif

    static void* Allocate(size_t bytes);
    static void Free(void* p, size_t bytes) noexcept;
    /// Makes sure at least count blocks for requests of this size are free (one heap allocation at most).
    static void Reserve(size_t bytes, size_t count);
    /// Free blocks waiting for requests of this size (0 for sizes the pool does not serve).
    static size_t FreeCount(size_t bytes);

    /// The storage std::allocate_shared with PoolAllocator asks for to hold a T (its control block and the T).
    template <class T> static constexpr size_t SharedSize();
};

/// An allocator over BlockPool for standard containers and std::allocate_shared.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

/// A T shared through a pooled control block (std::make_shared's storage, recycled).
template <class T, class... A> std::shared_ptr<T> MakePooledShared(A&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<A>(args)...);
}

/// A fresh life token in pooled storage (every object and component has one).
inline std::shared_ptr<LifeToken> MakeLifeToken() { return MakePooledShared<LifeToken>(); }

template <class T> constexpr size_t BlockPool::SharedSize() {
    // The standard library's in-place control block: its counts and deleter table, then the T.
#if defined(__GLIBCXX__)
    return sizeof(std::_Sp_counted_ptr_inplace<T, PoolAllocator<T>, __gnu_cxx::__default_lock_policy>);
#else
    return sizeof(T) + 3 * sizeof(void*);
#endif
}

} // namespace lw
