#pragma once
// DebugView: the hidden debug panel (opened by DebugButtonView): unlock every level, run the game three times
// faster, wipe all stored data and quit. Its buttons are a developer window over the game, drawn while the
// panel's object is active.

#include "engine/core/Event.h"
#include "game/core/View.h"

namespace lw {

class DebugView final : public View {
    LW_COMPONENT(DebugView)
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnUnlockAll() { onUnlock.Raise(); }
    void OnReset() { onReset.Raise(); }
    void OnSpeed() { onSpeed.Raise(); }

    Event<> onUnlock;
    Event<> onReset;
    Event<> onSpeed;

private:
    void Draw();
    int _panel = 0;
};

} // namespace lw
