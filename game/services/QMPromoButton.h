#pragma once
// QMPromoButton: the more-apps button in its own languages (assets/locale/more_apps_button.json, since it is
// shown whatever language the game is set to). Its press opens the store's listing of the maker's apps, behind
// the self-contained gate of the "GateCanvas" template when forceShowingGate is set; without it the link is
// opened at once.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/QMGate.h"

namespace lw {

class QMPromoButton final : public Component {
    LW_COMPONENT(QMPromoButton)
public:
    static constexpr const char* GATE_TEMPLATE = "GateCanvas";

    /// The button's table from the device's language to its text codes.
    struct LanguageHelper {
        static std::string Get2LetterISOCodeFromSystemLanguage(SystemLanguage language);
    };

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenStore();
    void SetLocale(const std::string& locale);
    std::string GetText(const std::string& key) const;
    /// The store's listing of the maker's apps (the setting "url.developerPage").
    std::string StoreLink() const;

    bool forceShowingGate = true;
    Ref<Text> moreApps;
    std::string locale = "en";
    std::vector<std::string> supportedLanguages;
    static inline std::map<std::string, std::map<std::string, std::string>> languageKeys;
    std::string gateHeadline;
    Ref<QMGate> gate;
    Event<> OnClose;

private:
    void OpenGate();
    EventHandle _click = 0;
    EventHandle _gateClosed = 0;
};

} // namespace lw
