#pragma once
// QMGate: the self-contained parental gate the more-apps button creates from the "GateCanvas" template. It asks
// a sum on its first frame; the first answer counts, and half a second later a right answer opens its link
// (only an http or https address leaves the game). Either way, and on its close button or the back key, it
// raises OnCloseGate and destroys itself.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/QMGateView.h"

namespace lw {

class QMGate final : public Component {
    LW_COMPONENT(QMGate)
public:
    static constexpr float CHECK_DELAY = 0.5f;
    static constexpr const char* BACK_BUTTON_ACTION_ID = "qmgate";

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnNumberClick(const std::string& number);
    void OnCloseClick();
    void Close();
    /// The four tasks this gate chooses from.
    static std::vector<Sum> BuildTasks();

    /// Opened after a right answer; set by the gate's creator.
    std::string link;
    Ref<Text> headline;
    Ref<Text> task;
    Ref<Text> result;
    /// Answer buttons for the digits 1 to 9, in that order.
    std::vector<Ref<Button>> numberButtons;
    Ref<Button> closeButton;
    Event<> OnCloseGate;

    std::string correctResult;
    std::string input;
    int32_t taskIndex = 0;
    bool checkingResult = false;
    std::vector<Sum> tasks;

private:
    float _checkTimer = -1;
    bool _closed = false;
    std::vector<std::pair<Button*, EventHandle>> _subscriptions;
};

} // namespace lw
