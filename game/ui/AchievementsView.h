#pragma once
// AchievementsView: the list of the game's achievements, reached from the side menu. Each row shows the
// achievement's medal, its translated name and description and whether it is earned; rows are built from the
// achievement catalogue when the view wakes, so the list always matches the game's achievements. Earned ones
// glow, the others wait dimmed.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/FadeableCanvasGroup.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class Image;

class AchievementsView final : public UIScreenView {
    LW_COMPONENT(AchievementsView)
public:
    struct Row {
        std::string serviceId;
        Object* object = nullptr;
        Image* icon = nullptr;
        Object* doneMark = nullptr;
        bool earned = false;
    };

    /// The whole screen (faded in and out).
    Ref<FadeableCanvasGroup> content;
    /// Where the rows go: two columns filling it from the top.
    Ref<Object> list;
    Ref<Button> closeButton;
    Event<> onClose;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Show() override;
    void Hide() override;

    /// Builds one row per achievement (the game-service identifiers in catalogue order), text ids from configIds.
    void Build(const std::vector<std::string>& serviceIds, const std::vector<std::string>& configIds,
               const std::vector<std::string>& icons);
    /// Shows which achievements are earned.
    void SetEarned(const std::string& serviceId, bool earned);
    const std::vector<Row>& Rows() const { return _rows; }

private:
    std::vector<Row> _rows;
    Button* _close = nullptr;
    EventHandle _closeClick = 0;
};

} // namespace lw
