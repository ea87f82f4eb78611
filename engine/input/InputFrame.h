#pragma once
// InputFrame: everything the game reads from input in one frame; what recordings store and replays restore.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace lw {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    /// Stable while the finger is down; the mouse is finger -1.
    int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Screen pixels, origin bottom-left.
    Vec2 position{};
    /// Movement since the last frame.
    Vec2 deltaPosition{};
    bool operator==(const Touch&) const = default;
};

struct InputFrame {
    /// The primary pointer: left mouse button, first finger or the space bar.
    bool pointerHeld = false;
    bool pointerPressed = false;
    bool pointerReleased = false;
    bool backPressed = false;
    Vec2 pointerPosition{};
    std::vector<Touch> touches;
    bool operator==(const InputFrame&) const = default;
};

} // namespace lw

LW_ENUM_NAMES(lw::TouchPhase, {"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Cancelled", 4});
