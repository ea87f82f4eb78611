/*
 * Keeps two switches in memory and in a preference store, as the texts "true" and "false". Each
 * setter changes the value and stores it before raising OnChanged, so a listener reads the new
 * state from both.
 */
#include "game/state/AssistOptions.h"

#include "engine/platform/PreferenceStore.h"

namespace lw {

static PreferenceStore& StoreOrDefault(PreferenceStore* store) { return store ? *store : PreferenceStore::Default(); }

void AssistOptions::Load(PreferenceStore* store) {
    PreferenceStore& s = StoreOrDefault(store);
    // Other texts, such as "1" or "True", read as off.
    _tapToToggle = s.GetString(TAP_TO_TOGGLE_KEY) == "true";
    _calmLight = s.GetString(CALM_LIGHT_KEY) == "true";
    OnChanged.Raise();
}

void AssistOptions::SetTapToToggle(bool on, PreferenceStore* store) {
    _tapToToggle = on;
    StoreOrDefault(store).SetString(TAP_TO_TOGGLE_KEY, on ? "true" : "false");
    OnChanged.Raise();
}

void AssistOptions::SetCalmLight(bool on, PreferenceStore* store) {
    _calmLight = on;
    StoreOrDefault(store).SetString(CALM_LIGHT_KEY, on ? "true" : "false");
    OnChanged.Raise();
}

} // namespace lw
