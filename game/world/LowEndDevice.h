#pragma once
// Whether the device should take the cheaper rendering paths; no device the game runs on counts as one.

namespace lw {

struct LowEndDevice final {
    static bool IsLowEndDevice() { return false; }
};

} // namespace lw
