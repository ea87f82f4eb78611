#pragma once
// Allocations: a count of heap allocations for the frame statistics. A program that wants the count replaces
// the global operator new and adds to Counter(); everywhere else Counted() is false and the count stays 0.

#include <atomic>
#include <cstdint>

namespace lw {

class Allocations final {
public:
    static std::atomic<uint64_t>& Counter() {
        static std::atomic<uint64_t> counter{0};
        return counter;
    }
    static uint64_t Count() { return Counter().load(std::memory_order_relaxed); }
    /// Set by the program that counts (its operator new adds to Counter()).
    static bool& Counted() {
        static bool counted = false;
        return counted;
    }
};

} // namespace lw
