#pragma once
// DeveloperMode: set for developer runs (--developer, --edit). The hidden debug menu and the level debug panel
// answer only then: in the game a child can reach, ten quick taps open nothing.

namespace lw {

struct DeveloperMode {
    static inline bool enabled = false;
};

} // namespace lw
