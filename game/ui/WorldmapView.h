#pragma once
// WorldmapView: the world map scene's view. It knows the level buttons (in x order), the camera stands of the
// worlds, the drag-to-scroll camera, the star sky and the home button; it highlights the furthest level once
// every button has set itself up, places the camera for a world and runs the stars' reveal.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/View.h"

namespace lw {

class Button;
class Camera;
class CameraDrag;
class StarUnlockController;
class WorldmapButtonView;

class WorldmapView final : public View {
    LW_COMPONENT(WorldmapView)
public:
    static constexpr float AUTOPLAY_DELAY = 4;
    static constexpr float FOCUS_SCROLL_DURATION = 0.5f;

    Event<> onAutoplay;
    Event<> onHome;

    std::vector<Ref<Object>> worldPositions;
    Ref<Camera> mainCamera;
    Ref<CameraDrag> cameraDrag;
    Ref<StarUnlockController> starUnlockController;
    /// The map's home button (a screen button).
    Ref<Button> homeButton;
    /// The translated title of the level to play next, or of the level the keyboard focus is on.
    Ref<Text> levelTitle;
    /// Shows the title of a level (by id) in the current language.
    void ShowTitle(const std::string& levelId);

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;

    void Init(const std::string& lastLevelId, bool autoPlay, int world);
    void SetStars(const std::string& highestLevelId);
    void AnimateUnlock(const std::string& highestLevelId);
    void SetCameraDrag(bool isActive);
    void SetCameraPositionX(int world);
    void OnHome();
    void SwitchToScene(const std::string& sceneName);
    /// Lets the level buttons and the home button take presses, or not.
    void SetButtonsInteractable(bool interactable);

    const std::vector<WorldmapButtonView*>& Buttons() const { return _worldmapButtons; }
    /// The first button in x order showing the level, or null.
    WorldmapButtonView* FindButton(const std::string& levelId) const;
    /// The button keyboard and gamepad focus starts on: the furthest level's, else the first level's.
    Button* InitialFocus() const;
    /// Moves the camera to the stand of the world whose stretch holds the button, when the button is not fully
    /// in view; the map calls it whenever the keyboard or gamepad focus lands on a level button.
    void BringIntoView(const WorldmapButtonView& button);

private:
    Routine HighlightStep();

    std::vector<WorldmapButtonView*> _worldmapButtons;
    std::string _lastLevelId;
    bool _autoPlay = false;
    EventHandle _homeHandle = 0;
    EventHandle _focusHandle = 0;
    EventHandle _languageHandle = 0;
    std::string _titleLevelId;
    bool _placingFirstFocus = false;
};

} // namespace lw
