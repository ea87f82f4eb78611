/*
 * Hash table of touching collider pairs, using open addressing with linear probing. A pair is
 * found in either order, and an empty slot, marked by a null a, ends a search. Insert keeps at
 * least half the slots free, so searches always end. Inserting or removing can move entries, so
 * pointers and references to them do not last beyond that.
 */
#include "engine/physics/TouchTable.h"

#include <functional>
#include <utility>

namespace lw {

namespace {

bool Same(const TouchPair& p, const Collider2D* a, const Collider2D* b) {
    return (p.a == a && p.b == b) || (p.a == b && p.b == a);
}

} // namespace

TouchTable::TouchTable() : _slots(1024) {}

size_t TouchTable::Slot(const Collider2D* a, const Collider2D* b) const {
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    // Ordering the addresses gives (a, b) and (b, a) the same slot.
    if (x > y) std::swap(x, y);
    uint64_t h =
        (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
    h ^= h >> 29;
    // The mask works because the slot count is a power of two: 1024, then doubled.
    return static_cast<size_t>(h) & (_slots.size() - 1);
}

TouchPair* TouchTable::Find(const Collider2D* a, const Collider2D* b) {
    const size_t mask = _slots.size() - 1;
    for (size_t i = Slot(a, b);; i = (i + 1) & mask) {
        TouchPair& p = _slots[i];
        if (!p.a) return nullptr;
        if (Same(p, a, b)) return &p;
    }
}

TouchPair& TouchTable::Insert(Collider2D* a, Collider2D* b, bool sensor) {
    // Does not check for an existing entry, so the pair must be absent. With 1024 slots the 513th
    // pair triggers growth.
    if ((_size + 1) * 2 > _slots.size()) Grow();
    const size_t mask = _slots.size() - 1;
    size_t i = Slot(a, b);
    while (_slots[i].a)
        i = (i + 1) & mask;
    _slots[i] = {a, b, 1, sensor, TouchPair::KEPT};
    ++_size;
    return _slots[i];
}

void TouchTable::Remove(const Collider2D* a, const Collider2D* b) {
    const size_t mask = _slots.size() - 1;
    size_t i = Slot(a, b);
    while (_slots[i].a && !Same(_slots[i], a, b))
        i = (i + 1) & mask;
    if (!_slots[i].a) return;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    size_t hole = i;
    for (size_t j = (hole + 1) & mask; _slots[j].a; j = (j + 1) & mask) {
        const size_t home = Slot(_slots[j].a, _slots[j].b);
        // True if the entry's home lies after the hole, so it must stay. With the hole at 5 and j
        // at 7, home 6 stays but home 4 moves into 5. The second form covers a probe that wrapped
        // past the end.
        const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (between) continue;
        _slots[hole] = _slots[j];
        hole = j;
    }
    _slots[hole] = TouchPair{};
    --_size;
}

void TouchTable::Grow() {
    std::vector<TouchPair> old(_slots.size() * 2);
    old.swap(_slots);
    _size = 0;
    for (const TouchPair& p : old)
        if (p.a) {
            TouchPair& q = Insert(p.a, p.b, p.sensor);
            // Insert starts a pair with count 1 and KEPT, so the old state is copied back.
            q.count = p.count;
            q.droppedAt = p.droppedAt;
        }
}

} // namespace lw
