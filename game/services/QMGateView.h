#pragma once
// QMGateView: the parental gate panel. Show asks a sum of two small numbers; the grown-up taps the digit of
// the answer. Only the first answer counts: half a second later the success or failure callback runs and the
// panel closes. The close button cancels. While open, the back key cancels too, and the close button has the
// keyboard focus, so a child pressing keys at random only closes the panel.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/ParentalGateProviderBase.h"

namespace lw {

/// One gate task: the question ("3 + 4 =") and its answer ("7").
struct Sum {
    std::string task;
    std::string result;
};

class QMGateView final : public ParentalGateProviderBase {
    LW_COMPONENT(QMGateView)
public:
    static constexpr float CHECK_DELAY = 0.5f;
    static constexpr const char* BACK_BUTTON_ACTION_ID = "gate";

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Show(std::function<void()> onSuccess, std::function<void()> onFailure,
              std::function<void()> onCancel) override;
    /// An answer button: number is its digit as text.
    void OnNumberClick(const std::string& number);
    void OnCloseClick();
    bool IsOpen() const { return container && container->ActiveSelf(); }
    /// The answer of the question on show (tests).
    const std::string& CorrectResult() const { return _correctResult; }

    /// The gate that a scene holds, or null: every outbound link asks this one.
    static QMGateView* Find();
    /// The five tasks a gate chooses from; built anew on every opening.
    static std::vector<Sum> BuildTasks();

    Ref<Text> headline;
    Ref<Text> task;
    Ref<Text> result;
    Ref<Object> container;
    /// Answer buttons for the digits 1 to 9, in that order.
    std::vector<Ref<Button>> numberButtons;
    Ref<Button> closeButton;

private:
    void Close();
    void SetBackAction(bool on);

    std::string _correctResult;
    int32_t _taskIndex = 0;
    std::vector<Sum> _tasks;
    bool _checkingResult = false;
    float _checkTimer = -1;
    std::string _answer;
    std::function<void()> _onSuccess, _onFailure, _onCancel;
    std::vector<std::pair<Button*, EventHandle>> _subscriptions;
};

} // namespace lw
