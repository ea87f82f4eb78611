#pragma once
// Counts heap allocations in a benchmark program (include in exactly one file per program).

#include <cstdint>

#include "engine/core/CountedNew.h"

namespace bench {
inline uint64_t AllocationCount() { return lw::Allocations::Count(); }
} // namespace bench
