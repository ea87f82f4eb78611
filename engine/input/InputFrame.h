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

/// Keys that move and press the UI focus (keyboard arrows, Tab, Enter and Space; a gamepad's d-pad and A).
/// Bits of InputFrame::navPressed.
enum class NavKey : uint32_t {
    Up = 1u << 0,
    Down = 1u << 1,
    Left = 1u << 2,
    Right = 1u << 3,
    /// Tab: the next element in reading order.
    Next = 1u << 4,
    /// Shift+Tab: the previous element.
    Previous = 1u << 5,
    /// Enter, Space or the gamepad's A: press the focused element.
    Submit = 1u << 6,
};
constexpr uint32_t NAV_KEY_MASK = (1u << 7) - 1;

struct InputFrame {
    /// The primary pointer: left mouse button, first finger or the space bar.
    bool pointerHeld = false;
    bool pointerPressed = false;
    bool pointerReleased = false;
    bool backPressed = false;
    /// NavKey bits of the navigation keys that went down this frame.
    uint32_t navPressed = 0;
    Vec2 pointerPosition{};
    std::vector<Touch> touches;
    bool operator==(const InputFrame&) const = default;

    bool NavPressed(NavKey key) const { return (navPressed & static_cast<uint32_t>(key)) != 0; }
};

} // namespace lw

LW_ENUM_NAMES(lw::TouchPhase, {"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Cancelled", 4});
