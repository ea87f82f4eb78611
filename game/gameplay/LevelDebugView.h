#pragma once
// LevelDebugView: the developer panel over a running level (screen LevelDebugView). While a level runs it shows
// the time since the level started, the seconds of light left and the camera's position, twenty times a second,
// and a button that finishes the level at once. Developer runs open and close it with F2.

#include <chrono>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class LightController;

class LevelDebugView final : public UIScreenView {
    LW_COMPONENT(LevelDebugView)
public:
    static constexpr float LABEL_INTERVAL = 0.05f;

    void Reflect(Reflector& r) override;
    void Update() override;
    void OnDisable() override;

    void Show() override;
    void Hide() override;
    void OnFinishLevel() { onFinishLevel.Raise(); }
    void StartTrackingLevel();
    void StopTrackingLevel();

    /// "Time: 005.0"-style seconds; "Pos: 2, -4" with halves going to the even neighbour.
    static std::string FormatSeconds(double seconds);
    static std::string FormatPosition(Vec2 p);

    Ref<Object> content;
    Ref<Object> levelContent;
    std::string timeLabel, lightTimeLabel, posLabel;
    Event<> onFinishLevel;
    /// F2 in a developer run: the mediator shows or hides the panel.
    Event<> onToggle;

private:
    Routine LabelRoutine();
    void UpdateLabels();
    void Draw();

    bool _updateLabels = false;
    LightController* _lightController = nullptr;
    WeakPtr<Object> _lightObject;
    std::chrono::system_clock::time_point _levelStartTime;
    int _panel = 0;
    bool _f2 = false;
};

} // namespace lw
