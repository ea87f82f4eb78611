/*
 * Shows the chosen difficulty on four toggles and a label, and passes toggle changes on as events.
 * Start connects each toggle to its handler, which sets the label and raises the matching event.
 * Init works the other way, setting toggles and label from a stored value without raising
 * anything.
 */
#include "game/ui/DifficultyView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/state/Language.h"

namespace lw {

LW_REGISTER_COMPONENT(DifficultyView);

void DifficultyView::Reflect(Reflector& r) {
    r.Field("defaultToggle", defaultToggle);
    r.Field("easyToggle", easyToggle);
    r.Field("explorerToggle", explorerToggle);
    r.Field("hardToggle", hardToggle);
    r.Field("text", text);
}

void DifficultyView::Start() { Subscribe(); }

void DifficultyView::Subscribe() {
    // Subscribing twice would raise each event twice for one change.
    if (_subscribed) return;
    _subscribed = true;
    // Keeps each toggle beside its handle so that OnDestroy can release it from the right one; an
    // unset reference is skipped.
    auto change = [this](Ref<Toggle>& t, void (DifficultyView::*fn)(bool)) {
        if (Toggle* toggle = t.Get())
            _changes.emplace_back(toggle, toggle->onValueChanged.Subscribe([this, fn](bool on) { (this->*fn)(on); }));
    };
    change(explorerToggle, &DifficultyView::OnExplorer);
    change(easyToggle, &DifficultyView::OnEasy);
    change(defaultToggle, &DifficultyView::OnDefault);
    change(hardToggle, &DifficultyView::OnHard);
}

void DifficultyView::OnDestroy() {
    for (auto& [toggle, handle] : _changes) toggle->onValueChanged.Unsubscribe(handle);
    _changes.clear();
    View::OnDestroy();
}

void DifficultyView::SetLabel(const char* textId) {
    if (Text* label = text.Get()) {
        label->text = Language::Instance().GetText(textId);
        label->language = Language::Instance().GetCurrent();
    }
}

void DifficultyView::Init(Difficulty difficulty) {
    // All toggles go off before one comes on, so no earlier choice stays lit. The changes are
    // silent, or showing the stored value would make the mediator apply and save it again.
    for (Ref<Toggle>* t : {&defaultToggle, &explorerToggle, &easyToggle, &hardToggle})
        if (Toggle* toggle = t->Get()) toggle->SetIsOn(false, false);
    auto select = [this](Ref<Toggle>& t, const char* textId) {
        if (Toggle* toggle = t.Get()) toggle->SetIsOn(true, false);
        SetLabel(textId);
    };
    switch (difficulty) {
    case Difficulty::Explorer:
        select(explorerToggle, "ui.difficulty.explorer");
        break;
    case Difficulty::Easy:
        select(easyToggle, "ui.difficulty.easy");
        break;
    case Difficulty::Default:
        select(defaultToggle, "ui.difficulty.default");
        break;
    case Difficulty::Hard:
        // Hard is a choice of its own on this screen, so a stored Hard shows as selected.
        select(hardToggle, "ui.difficulty.hard");
        break;
    }
}

// The label is set for an off-report too; on a change from Explorer to Easy it briefly takes the
// old name, then OnEasy replaces it.
void DifficultyView::OnExplorer(bool on) {
    SetLabel("ui.difficulty.explorer");
    onExplorer.Raise(on);
}

void DifficultyView::OnEasy(bool on) {
    SetLabel("ui.difficulty.easy");
    onEasy.Raise(on);
}

void DifficultyView::OnDefault(bool on) {
    SetLabel("ui.difficulty.default");
    onDefault.Raise(on);
}

void DifficultyView::OnHard(bool on) {
    SetLabel("ui.difficulty.hard");
    onHard.Raise(on);
}

} // namespace lw
