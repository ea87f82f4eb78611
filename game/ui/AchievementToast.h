#pragma once
// AchievementToast: the local game service's own popup. When an achievement unlocks, a small panel with its icon
// and translated name slides in at the bottom of the screen (or the top, before the player signed in and the
// service was told where its popups go), stays a few seconds and fades; unlocks that arrive meanwhile wait
// their turn. It runs on real time, so a paused game still shows it.

#include <deque>
#include <string>

#include "engine/core/Component.h"

namespace lw {

class CanvasGroup;
class Image;
class LocalGameService;
class RectTransform;
class Text;

class AchievementToast final : public Component {
    LW_COMPONENT(AchievementToast)
public:
    static constexpr float SLIDE_DURATION = 0.35f;
    static constexpr float SHOW_DURATION = 3.0f;

    void Start() override;
    void Update() override;

    /// Queues the toast of an achievement (by its game-service identifier).
    void Show(const std::string& serviceId);
    /// The name shown now, empty when no toast is up.
    const std::string& ShownName() const { return _shownName; }
    bool Visible() const;

private:
    void Build();
    void Begin(const std::string& serviceId);

    LocalGameService* _service = nullptr;
    std::deque<std::string> _waiting;
    std::string _shownName;
    float _elapsed = -1; // < 0: idle
    RectTransform* _panel = nullptr;
    CanvasGroup* _group = nullptr;
    Image* _icon = nullptr;
    Text* _name = nullptr;
};

} // namespace lw
