#pragma once
// HomeView: the title screen of "04_Home": the sleeping title creature, the game's title, the start button
// (focused when the screen opens), the settings and world-map buttons, and the items a newcomer does not see
// on the very first visit. Start wakes the creature first and raises onStart when the wake-up has played.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "game/ui/FadeableCanvasGroup.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class HomeView final : public UIScreenView {
    LW_COMPONENT(HomeView)
public:
    static constexpr const char* WAKE_ANIMATION = "wake";
    static constexpr const char* AWAKE_ANIMATION = "awake";
    /// Frames a second home draws once the player has left it alone for a while (a quarter of it when left
    /// alone for long).
    static constexpr double RESTING_FPS = 6;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;

    /// The start button: wakes the creature, then raises onStart. A second press while it wakes is ignored.
    void OnStart();
    void OnSettings() { onSettings.Raise(); }
    void OnWorldmap() { onWorldmap.Raise(); }
    bool StartClicked() const { return _startClicked; }

    std::vector<Ref<Object>> tutorialLockedItems;
    Ref<FadeableCanvasGroup> content;
    Ref<SkeletonGraphic> skeletonGraphic;
    Ref<Button> startButton;
    Ref<Button> settingsButton;
    Ref<Button> worldmapButton;
    Event<> onStart, onSettings, onWorldmap;

private:
    void SetRestingRate(bool on);

    bool _startClicked = false;
    std::vector<std::pair<Button*, EventHandle>> _clicks;
};

} // namespace lw
