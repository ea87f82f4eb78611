#pragma once
// PauseMenuView: the pause menu over a level. Showing it freezes the level (time scale 0), pauses the level's
// sounds and hides the level's own on-screen controls (the object named "InSceneCanvas"); hiding it undoes
// all three. Its buttons: back to the level (focused when it opens), restart, home and world map.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Life.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class PauseMenuView final : public UIScreenView {
    LW_COMPONENT(PauseMenuView)
public:
    static constexpr const char* IN_SCENE_CANVAS = "InSceneCanvas";

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;

    void OnClose() { onClose.Raise(); }
    void OnRestart() { onRestart.Raise(); }
    void OnHome() { onHome.Raise(); }
    void OnWorldmap() { onWorldmap.Raise(); }

    /// The time scale saved when the menu opened.
    float OldTimescale() const { return _oldTimescale; }

    Ref<Object> content;
    Ref<Button> closeButton;
    Ref<Button> restartButton;
    Ref<Button> homeButton;
    Ref<Button> worldmapButton;
    /// A dimming layer behind the menu (optional; stands for the post-processing volume of the level).
    Ref<Object> postProgressVolume;
    Event<> onClose, onRestart, onHome, onWorldmap;

private:
    void PauseLevelSounds();
    void ResumeLevelSounds();

    Object* _inSceneCanvas = nullptr;
    float _oldTimescale = 1;
    std::vector<WeakPtr<AudioSource>> _pausedSources;
    std::vector<std::pair<Button*, EventHandle>> _clicks;
};

} // namespace lw
