/*
 * Runs one round of a sum quiz and ends by destroying its own object. Start picks the task and
 * registers the button handlers and the back action; a number click stores the answer and starts
 * _checkTimer, and Update counts that down, compares and calls Close. checkingResult refuses a
 * second answer while the timer runs, and _closed lets the first ending win, whichever path it
 * came from. OnDestroy takes back what Start registered outside this object.
 */
#include "game/services/QMGate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/UISystem.h"
#include "game/audio/UISounds.h"
#include "game/core/GameContext.h"
#include "game/state/UIState.h"

namespace lw {

LW_REGISTER_COMPONENT(QMGate);

void QMGate::Reflect(Reflector& r) {
    r.Field("link", link);
    r.Field("headline", headline);
    r.Field("task", task);
    r.Field("result", result);
    r.Field("numberButtons", numberButtons);
    r.Field("closeButton", closeButton);
}

// The pair {2, 5} becomes the task "2 + 5 =" with the result "7". A sum must stay between 1 and 9,
// because an answer is a single press of a digit button.
std::vector<Sum> QMGate::BuildTasks() {
    static constexpr int PAIRS[4][2] = {{2, 5}, {4, 4}, {3, 6}, {1, 5}};
    std::vector<Sum> list;
    for (const auto& p : PAIRS)
        list.push_back({std::to_string(p[0]) + " + " + std::to_string(p[1]) + " =", std::to_string(p[0] + p[1])});
    return list;
}

void QMGate::Start() {
    checkingResult = false;
    tasks = BuildTasks();
    taskIndex = Random::Range(0, static_cast<int>(tasks.size()));
    if (result) result->text.clear();
    if (task) task->text = tasks[static_cast<size_t>(taskIndex)].task;
    correctResult = tasks[static_cast<size_t>(taskIndex)].result;
    for (size_t i = 0; i < numberButtons.size(); ++i)
        if (Button* b = numberButtons[i].Get()) {
            // The position decides the digit: index 0 answers "1". An empty entry loses its own
            // digit without shifting the others.
            const std::string digit = std::to_string(i + 1);
            _subscriptions.emplace_back(b, b->onClick.Subscribe([this, digit] { OnNumberClick(digit); }));
        }
    if (Button* b = closeButton.Get()) {
        _subscriptions.emplace_back(b, b->onClick.Subscribe([this] { OnCloseClick(); }));
        if (Engine::Exists()) Engine::Get().System<UISystem>().SetFocus(b);
    }
    if (GameContext* ctx = GameContext::Current())
        if (auto* ui = ctx->injector.TryGet<UIState>()) {
            auto life = GetObject().Life();
            // UIState holds this action outside the gate, so the captured life is tested before
            // any member is read.
            ui->AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this, life] {
                if (life->alive && !_closed) OnCloseClick();
            });
        }
}

void QMGate::OnDestroy() {
    for (auto& [button, handle] : _subscriptions)
        if (button && button->GetObject().Life()->alive) button->onClick.Unsubscribe(handle);
    _subscriptions.clear();
    if (GameContext* ctx = GameContext::Current())
        if (auto* ui = ctx->injector.TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
}

void QMGate::OnNumberClick(const std::string& number) {
    if (checkingResult || _closed) return;
    PlayClick();
    input = number;
    checkingResult = true;
    if (result) result->text = number;
    _checkTimer = CHECK_DELAY;
}

void QMGate::Update() {
    if (_checkTimer < 0) return;
    // With frames of 0.2 s the delay runs 0.3, 0.1, -0.1, so the third frame checks the answer.
    _checkTimer -= Time::UnscaledDeltaTime();
    if (_checkTimer > 0) return;
    _checkTimer = -1;
    if (input == correctResult) LinkOpener::Open(link);
    Close();
}

void QMGate::OnCloseClick() {
    PlayClick();
    Close();
}

void QMGate::Close() {
    if (_closed) return;
    // Set before the event is raised, so a listener that calls Close again returns at once.
    _closed = true;
    _checkTimer = -1;
    OnCloseGate.Raise();
    checkingResult = false;
    if (Engine::Exists()) Engine::Get().Destroy(GetObject());
}

} // namespace lw
