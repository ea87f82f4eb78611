#pragma once
// LanguageView: the language screen, one button per language. Choosing one sets the others off and reports
// the locale; the screen slides in and out like the settings screen.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/tween/Ease.h"
#include "game/ui/LanguageButton.h"
#include "game/ui/ScreenSlide.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class LanguageView final : public UIScreenView {
    LW_COMPONENT(LanguageView)
public:
    static constexpr float UI_TRANSITION_DURATION = ScreenSlide::UI_TRANSITION_DURATION;
    static constexpr float CAMER_MOVEMNET_DISTANCE = ScreenSlide::CAMER_MOVEMNET_DISTANCE;

    std::vector<Ref<LanguageButton>> languageButtons;
    Ref<Object> languageSettings;
    Ref<Object> mainContent;
    Ref<Button> closeButton;
    Ease _ease = Ease::InOutCubic;

    Event<const std::string&> onLanguageChanged;
    Event<> onClose, hideMenu;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Show() override;
    void Hide() override;
    void CancelCurrentTransition() override { _slide.Cancel(); }

    /// Marks the button of locale (the last one when several carry it) and announces it.
    void Init(const std::string& locale);
    void Close() { onClose.Raise(); }

private:
    void OnStatus(LanguageButton& button, const std::string& locale);
    ScreenSlide _slide;
    std::vector<std::pair<LanguageButton*, EventHandle>> _status;
    Button* _close = nullptr;
    EventHandle _closeClick = 0;
};

} // namespace lw
