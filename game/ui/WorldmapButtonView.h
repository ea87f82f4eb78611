#pragma once
// WorldmapButtonView: one level's button on the world map: its number, the lit background of a playable
// level, the marks for the level's three special wisps, the highlight of the level to play next and the
// unlock flight, in which the highlight flies from the previous level's button along animationPath.
// A tap is a press and release on the button's screen element (or its collider) that did not drag the map.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/View.h"
#include "game/state/UserState.h"

namespace lw {

class Button;
class CameraDrag;
class TextMesh;
class TweenPath;

class WorldmapButtonView final : public View, public IPointerHandler {
    LW_COMPONENT(WorldmapButtonView)
public:
    static constexpr float FLIGHT_DELAY = 1;
    static constexpr float FLIGHT_DURATION = 3;
    static constexpr float FLIGHT_JITTER = 0.2f;
    static constexpr float BACKGROUND_FADE_DURATION = 1;

    int32_t levelNumber = 0;
    Ref<TextMesh> numberText;
    Ref<Object> background;
    std::vector<Ref<Object>> collectSpotOn;
    std::vector<Ref<Object>> collectSpotOff;
    Ref<Object> unlockAnimation;
    bool hideObjectives = false;
    Ref<TweenPath> animationPath;
    Ref<Object> prevButton;
    Ref<Object> highlight;
    /// The button's element on the screen: what the pointer, the keyboard and the gamepad press.
    Ref<Button> button;
    /// The map's drag: a press that dragged the map is not a tap.
    Ref<CameraDrag> cameraDrag;

    /// Set by the mediator; none for a number without a configured level.
    std::optional<std::string> levelId;
    Event<int32_t> onClick;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData&) override;

    void Setup(bool buttonActive, const UserState::Progress::Level* levelProgress, bool collectablesActive);
    void ShowUnlock();
    void ShowHighlight();
    void UpdateStates();
    bool IsCollectSpotVisible(int i) const;
    bool IsButtonActive() const { return _buttonActive; }
    bool IsUnlockShown() const { return _showUnlock; }
    /// The flight of the unlock animation (inactive when none runs).
    TweenHandle Flight() const { return _flight; }

    /// A tap on the button, from the screen element or the collider.
    void OnTap();

private:
    const UserState::Progress::Level* _levelProgress = nullptr;
    bool _buttonActive = false;
    bool _showUnlock = false;
    TweenHandle _flight;
    EventHandle _buttonHandle = 0;
};

} // namespace lw
