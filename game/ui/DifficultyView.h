#pragma once
// DifficultyView: the four difficulty toggles of the settings screen (one group) and a label with the chosen
// difficulty's name. A toggle's change reaches the mediator with its new state; the group reports the toggle
// going off before the one coming on, so the new choice is applied last.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/View.h"
#include "game/state/Difficulty.h"

namespace lw {

class DifficultyView final : public View {
    LW_COMPONENT(DifficultyView)
public:
    Ref<Toggle> defaultToggle;
    Ref<Toggle> easyToggle;
    Ref<Toggle> explorerToggle;
    /// The fourth choice, for brave flyers.
    Ref<Toggle> hardToggle;
    Ref<Text> text;

    Event<bool> onExplorer, onEasy, onDefault, onHard;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    /// Shows the stored difficulty: its toggle on (silently) and its translated name.
    void Init(Difficulty difficulty);
    void OnExplorer(bool on);
    void OnEasy(bool on);
    void OnDefault(bool on);
    void OnHard(bool on);

private:
    void SetLabel(const char* textId);
    void Subscribe();
    std::vector<std::pair<Toggle*, EventHandle>> _changes;
    bool _subscribed = false;
};

} // namespace lw
