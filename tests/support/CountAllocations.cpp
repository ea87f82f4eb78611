// The test program counts its heap allocations, as the game does for --stats, so a test can check that steady
// play allocates nothing.

#include "engine/core/CountedNew.h"

namespace {
const bool counted = (lw::Allocations::Counted() = true);
} // namespace
