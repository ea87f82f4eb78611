/*
 * Drives a panel that is reused: the component stays, and each Show starts a new round with a
 * fresh task and its own three callbacks. A round ends in Update once the delay after an answer
 * has run out, or in OnCloseClick, and both hide the container through Close. Button handlers last
 * from Start to OnDestroy, while the back action is registered by Show and removed by Close.
 */
#include "game/services/QMGateView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"
#include "game/audio/UISounds.h"
#include "game/core/GameContext.h"
#include "game/state/UIState.h"

namespace lw {

LW_REGISTER_COMPONENT(QMGateView);

void QMGateView::Reflect(Reflector& r) {
    r.Field("headline", headline);
    r.Field("task", task);
    r.Field("result", result);
    r.Field("container", container);
    r.Field("numberButtons", numberButtons);
    r.Field("closeButton", closeButton);
}

// The pair {5, 4} becomes "5 + 4 =" and "9", the highest digit that a single answer button can
// give.
std::vector<Sum> QMGateView::BuildTasks() {
    // Sums a grown-up reads at a glance and a small child cannot yet: two numbers, a one-digit answer.
    static constexpr int PAIRS[5][2] = {{3, 4}, {2, 6}, {5, 4}, {1, 7}, {4, 2}};
    std::vector<Sum> tasks;
    for (const auto& p : PAIRS)
        tasks.push_back({std::to_string(p[0]) + " + " + std::to_string(p[1]) + " =", std::to_string(p[0] + p[1])});
    return tasks;
}

// Gives null without an engine as well as without a gate in the scene, so callers must test the
// result.
QMGateView* QMGateView::Find() {
    return Engine::Exists() ? Engine::Get().FindObjectOfType<QMGateView>() : nullptr;
}

void QMGateView::Start() {
    for (size_t i = 0; i < numberButtons.size(); ++i) {
        Button* b = numberButtons[i].Get();
        if (!b) continue;
        const std::string digit = std::to_string(i + 1);
        _subscriptions.emplace_back(b, b->onClick.Subscribe([this, digit] { OnNumberClick(digit); }));
    }
    if (Button* b = closeButton.Get()) _subscriptions.emplace_back(b, b->onClick.Subscribe([this] { OnCloseClick(); }));
}

void QMGateView::OnDestroy() {
    for (auto& [button, handle] : _subscriptions)
        if (button && button->GetObject().Life()->alive) button->onClick.Unsubscribe(handle);
    _subscriptions.clear();
    // The panel may be destroyed while open, and UIState would then still hold its action.
    SetBackAction(false);
}

void QMGateView::Show(std::function<void()> onSuccess, std::function<void()> onFailure,
                      std::function<void()> onCancel) {
    // An answer sets this lock and no other method clears it; without the reset a second round
    // would ignore each answer.
    _checkingResult = false;
    _checkTimer = -1;
    _tasks = BuildTasks();
    _taskIndex = Random::Range(0, static_cast<int>(_tasks.size()));
    if (result) result->text.clear();
    if (task) task->text = _tasks[static_cast<size_t>(_taskIndex)].task;
    _onSuccess = std::move(onSuccess);
    _onFailure = std::move(onFailure);
    _onCancel = std::move(onCancel);
    _correctResult = _tasks[static_cast<size_t>(_taskIndex)].result;
    if (container) container->SetActive(true);
    SetBackAction(true);
    if (Engine::Exists() && closeButton) Engine::Get().System<UISystem>().SetFocus(closeButton.Get());
}

void QMGateView::OnNumberClick(const std::string& number) {
    // Comes before the lock test, so a press that no longer counts still makes its sound.
    PlayClick();
    if (_checkingResult) return;
    _checkingResult = true;
    _answer = number;
    if (result) result->text = number;
    // Counted on real time: a gate opened over a frozen game still answers.
    _checkTimer = CHECK_DELAY;
}

void QMGateView::Update() {
    if (_checkTimer < 0) return;
    _checkTimer -= Time::UnscaledDeltaTime();
    if (_checkTimer > 0) return;
    _checkTimer = -1;
    // The callbacks may open the gate again: take them before closing.
    auto onSuccess = std::move(_onSuccess), onFailure = std::move(_onFailure);
    _onCancel = nullptr;
    // Must come before the callback: if that calls Show, a later Close would hide the new round
    // and remove its back action.
    Close();
    if (_answer == _correctResult) {
        if (onSuccess) onSuccess();
    } else if (onFailure) {
        onFailure();
    }
}

void QMGateView::OnCloseClick() {
    PlayClick();
    auto onCancel = std::move(_onCancel);
    _onSuccess = _onFailure = nullptr;
    // Stops a check that is still waiting, so closing 0.3 s after an answer cancels the round and
    // the answer has no effect.
    _checkTimer = -1;
    Close();
    if (onCancel) onCancel();
}

void QMGateView::Close() {
    SetBackAction(false);
    if (container) container->SetActive(false);
}

void QMGateView::SetBackAction(bool on) {
    GameContext* ctx = GameContext::Current();
    UIState* ui = ctx ? ctx->injector.TryGet<UIState>() : nullptr;
    if (!ui) return;
    // Removed before adding too, so calling Show on an open panel does not register the action
    // twice.
    ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    if (on) {
        auto life = GetObject().Life();
        ui->AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this, life] {
            // The life test must stand first, since IsOpen reads a member of this object.
            if (life->alive && IsOpen()) OnCloseClick();
        });
    }
}

} // namespace lw
