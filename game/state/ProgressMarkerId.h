#pragma once

namespace lw {

/// One-time markers kept in the user state.
struct ProgressMarkerId {
    /// Set on the first visit of the home screen.
    static constexpr const char* HOME_SCREEN_VISITED = "prhmvst";
};

} // namespace lw
