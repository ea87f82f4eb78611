#pragma once
// MenuView: the side menu that slides in from the left edge: settings, world map, language, more apps,
// soundtrack and credits. Its panel rests where the scene puts it and waits WIDTH units off the left edge.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class MenuView final : public UIScreenView {
    LW_COMPONENT(MenuView)
public:
    static constexpr float UI_TRANSITION_DURATION = 0.5f;
    static constexpr float WIDTH = 300;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;
    void CancelCurrentTransition() override { _move.Kill(); }

    void OnSettings() { onSettings.Raise(); }
    void OnLanguage() { onLanguage.Raise(); }
    void OnMap() { onMap.Raise(); }
    void OnMoreApps() { onMoreApps.Raise(); }
    void OnCredits() { onCredits.Raise(); }
    void OnSoundtrack() { onSoundtrack.Raise(); }
    void OnAchievements() { onAchievements.Raise(); }

    Ref<RectTransform> content;
    Ref<Button> settingsButton, mapButton, languageButton, moreAppsButton, soundtrackButton, creditsButton;
    /// The player's medals: an entry of our own beside the six.
    Ref<Button> achievementsButton;
    /// Gets the focus back when the menu closes (the menu button).
    Ref<Button> returnFocus;
    Event<> onSettings, onLanguage, onMap, onMoreApps, onCredits, onSoundtrack, onAchievements;

private:
    void MoveTo(float x, std::function<void()> done);

    Vec2 _startPos{};
    TweenHandle _move;
    std::vector<std::pair<Button*, EventHandle>> _clicks;
};

} // namespace lw
