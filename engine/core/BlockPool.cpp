/*
 * Keeps a singly linked free list and a block count for each size class, all behind one mutex.
 * Allocate pops the head and Free pushes onto it, so the block freed last is reused first. Grow
 * cuts a heap chunk into blocks when Allocate finds a list empty or Reserve finds it short. Free
 * picks the list from the byte count alone, so it needs a size of the same class as the
 * allocation's.
 */
#include "engine/core/BlockPool.h"

#include <array>
#include <mutex>

namespace lw {

namespace {

constexpr size_t CLASSES = BlockPool::MAX_BLOCK / BlockPool::GRANULE;

// The link sits inside the free block itself, so waiting blocks need no extra storage.
struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex lock;
    std::array<FreeBlock*, CLASSES> heads{};
    std::array<size_t, CLASSES> counts{};
};

Pools& State() {
    // Never destroyed: blocks may be freed by static destructors after any ordinary static would be gone.
    static Pools& pools = *new Pools;
    return pools;
}

// Rounds up to a class: 1 to 16 bytes give class 0, 17 gives 1 and 2048 gives 127, the last.
size_t ClassOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / BlockPool::GRANULE; }
size_t BlockSize(size_t cls) { return (cls + 1) * BlockPool::GRANULE; }

/// One heap allocation cut into count blocks of the class, pushed onto its free list (lock held).
void Grow(Pools& p, size_t cls, size_t count) {
    const size_t size = BlockSize(cls);
    auto* chunk = static_cast<unsigned char*>(::operator new(size * count));
    for (size_t i = 0; i < count; ++i) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
        b->next = p.heads[cls];
        p.heads[cls] = b;
    }
    p.counts[cls] += count;
}

} // namespace

void* BlockPool::Allocate(size_t bytes) {
    if (!RECYCLES || bytes > MAX_BLOCK) return ::operator new(bytes);
    const size_t cls = ClassOf(bytes);
    Pools& p = State();
    std::lock_guard guard(p.lock);
    if (!p.heads[cls]) Grow(p, cls, 1);
    FreeBlock* b = p.heads[cls];
    p.heads[cls] = b->next;
    --p.counts[cls];
    return b;
}

void BlockPool::Free(void* ptr, size_t bytes) noexcept {
    if (!ptr) return;
    if (!RECYCLES || bytes > MAX_BLOCK) {
        ::operator delete(ptr);
        return;
    }
    const size_t cls = ClassOf(bytes);
    Pools& p = State();
    std::lock_guard guard(p.lock);
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = p.heads[cls];
    p.heads[cls] = b;
    ++p.counts[cls];
}

void BlockPool::Reserve(size_t bytes, size_t count) {
    if (!RECYCLES || bytes > MAX_BLOCK) return;
    const size_t cls = ClassOf(bytes);
    Pools& p = State();
    std::lock_guard guard(p.lock);
    // With 3 free and count 10 this adds 7; the test also keeps the unsigned subtraction from
    // wrapping.
    if (p.counts[cls] < count) Grow(p, cls, count - p.counts[cls]);
}

size_t BlockPool::FreeCount(size_t bytes) {
    if (bytes > MAX_BLOCK) return 0;
    Pools& p = State();
    std::lock_guard guard(p.lock);
    return p.counts[ClassOf(bytes)];
}

} // namespace lw
