#pragma once
// AssistOptions: play aids a parent can switch on in the settings, each kept under its own preference key (not
// inside the user state, whose stored format others read).
// - tap to toggle: one tap starts the guide's climb and the next tap ends it, for children who cannot hold a
//   finger down;
// - calm light: the guide's glow does not flicker and the camera does not shake.
// The values are read every step, so a change takes effect at once; Load reads them from the store at start-up.

#include "engine/core/Event.h"

namespace lw {

class PreferenceStore;

class AssistOptions final {
public:
    static constexpr const char* TAP_TO_TOGGLE_KEY = "Assist.TapToToggle";
    static constexpr const char* CALM_LIGHT_KEY = "Assist.CalmLight";

    /// Reads both options from store (the default store when null).
    static void Load(PreferenceStore* store = nullptr);
    static bool TapToToggle() { return _tapToToggle; }
    static bool CalmLight() { return _calmLight; }
    /// Changes an option for the running game and stores it.
    static void SetTapToToggle(bool on, PreferenceStore* store = nullptr);
    static void SetCalmLight(bool on, PreferenceStore* store = nullptr);

    /// Raised after either option changed.
    static inline Event<> OnChanged;

private:
    static inline bool _tapToToggle = false;
    static inline bool _calmLight = false;
};

} // namespace lw
