#pragma once
// CreditsMediator: the credits screen's life: its registration lifts the cover, the back key closes it like
// its close button while it is shown, and once hidden it asks for the menu to go too.

#include "game/ui/UIScreenMediator.h"

namespace lw {

class CreditsView;
class UIState;

class CreditsMediator final : public UIScreenMediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "credits";

    void OnRegister() override;
    UIScreenId screenId() const override { return UIScreenId::Credits; }
    CreditsView& view() const;
    void OnRemove() override;
    void Show() override;
    void Hide() override;
    void OnHidden() override;

private:
    void OnClose();
    UIState* uiState = nullptr;
    EventHandle _closeHandle = 0;
};

} // namespace lw
