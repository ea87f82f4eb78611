#pragma once
// TouchTable: the collider pairs that touch, counted over their pieces (a polygon cut into triangles, a line of
// segments), so contact events come once per pair. An open-addressing table: lookups cost the same however
// many pairs touch, and it allocates only when it grows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lw {

class Collider2D;

struct TouchPair {
    static constexpr uint64_t KEPT = ~0ull;
    Collider2D* a = nullptr; // null: free slot
    Collider2D* b = nullptr;
    int count = 0;
    bool sensor = false;
    /// The step at which the simulation dropped the touch while re-making it (type change, rebuilt shape),
    /// or KEPT.
    uint64_t droppedAt = KEPT;
};

class TouchTable final {
public:
    TouchTable();
    TouchPair* Find(const Collider2D* a, const Collider2D* b);
    /// Adds a pair that is not in the table yet.
    TouchPair& Insert(Collider2D* a, Collider2D* b, bool sensor);
    void Remove(const Collider2D* a, const Collider2D* b);
    size_t Size() const { return _size; }
    /// Every pair, in no particular order; fn must not change the table.
    template <class Fn> void ForEach(Fn&& fn) {
        for (TouchPair& p : _slots)
            if (p.a) fn(p);
    }

private:
    size_t Slot(const Collider2D* a, const Collider2D* b) const;
    void Grow();
    std::vector<TouchPair> _slots;
    size_t _size = 0;
};

} // namespace lw
