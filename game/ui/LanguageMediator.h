#pragma once
// LanguageMediator: the language screen's logic; a choice changes the game's language (texts and voices).

#include <string>

#include "game/ui/LanguageView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class LanguageMediator final : public UIScreenMediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "language";

    UIScreenId screenId() const override { return UIScreenId::Languages; }
    void OnRegister() override;
    void OnRemove() override;
    void Show() override;
    void Hide() override;

private:
    LanguageView& view() const { return ViewAs<LanguageView>(); }
    void OnLanguageChanged(const std::string& locale);
    void OnClose();
    EventHandle _changed = 0, _close = 0, _hideMenu = 0;
    bool _announcing = false;
};

} // namespace lw
