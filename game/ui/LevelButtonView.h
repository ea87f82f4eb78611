#pragma once
// LevelButtonView: a screen button that opens one level scene by name, in place of the scene that was on top
// when the button was set up.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/View.h"

namespace lw {

class Button;

class LevelButtonView final : public View {
    LW_COMPONENT(LevelButtonView)
public:
    std::string sceneName;
    Event<const std::string&> onButton;

    void Reflect(Reflector& r) override;
    void OnDestroy() override;

    /// Finds the button, remembers the top scene and makes a press raise onButton(sceneName).
    void Init();
    const std::string& CurrentSceneName() const { return _currentSceneName; }
    /// Unloads the remembered scene, then loads sceneName (the cover must be up).
    void SwitchScene();

private:
    Ref<Button> _button;
    std::string _currentSceneName;
    EventHandle _clickHandle = 0;
};

} // namespace lw
