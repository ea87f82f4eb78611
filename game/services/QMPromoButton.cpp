/*
 * Labels a button from a table of translations and opens a store link when it is pressed. Awake
 * fills languageKeys and supportedLanguages before SetLocale, which needs both to choose the
 * locale and look up the texts. OpenStore opens the link itself or hands link and headline to a
 * new gate, which from then on decides whether the link opens. The gate reference stays set until
 * OnCloseGate is raised, and OnClose passes that ending on.
 */
#include "game/services/QMPromoButton.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Resources.h"
#include "game/audio/UISounds.h"
#include "game/core/GameContext.h"
#include "game/services/OutboundLink.h"
#include "game/services/PromoLanguageTable.h"

namespace lw {

LW_REGISTER_COMPONENT(QMPromoButton);

std::string QMPromoButton::LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage language) {
    return PromoLanguageCode(language, {"zh", "zh-Hanst", "zh-Hant"});
}

void QMPromoButton::Reflect(Reflector& r) {
    r.Field("forceShowingGate", forceShowingGate);
    r.Field("moreApps", moreApps);
}

void QMPromoButton::Awake() {
    // This map is static, so each button's Awake empties and refills the one that all buttons
    // share.
    languageKeys.clear();
    supportedLanguages.clear();
    if (auto table = Resources::LoadJson("locale/more_apps_button"); table && table->is_array())
        for (const auto& row : *table) {
            if (!row.is_object() || !row.contains("code") || !row["code"].is_string()) continue;
            const std::string code = row["code"].get<std::string>();
            supportedLanguages.push_back(code);
            // A text that is absent or not a string gets no entry; GetText then returns an empty
            // string for it, even if the "en" row has one.
            for (const char* key : {"ui.moreapps", "ui.headline"})
                if (row.contains(key) && row[key].is_string()) languageKeys[code][key] = row[key].get<std::string>();
        }
    SetLocale(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(DeviceLanguage::Get()));
}

void QMPromoButton::Start() {
    if (auto* button = GetComponent<Button>()) _click = button->onClick.Subscribe([this] { OpenStore(); });
}

void QMPromoButton::OnDestroy() {
    if (auto* button = GetComponent<Button>()) button->onClick.Unsubscribe(_click);
    // The gate is a separate object and may outlive the button; its close event would then call a
    // handler whose button is gone.
    if (gate) gate->OnCloseGate.Unsubscribe(_gateClosed);
}

void QMPromoButton::SetLocale(const std::string& wanted) {
    const bool supported = std::find(supportedLanguages.begin(), supportedLanguages.end(), wanted) != supportedLanguages.end();
    // If the table lists "en" and "de", a wanted "fr" gives "en". GetText reads locale, so it must
    // be set before the texts below.
    locale = supported ? wanted : "en";
    if (moreApps) {
        moreApps->text = GetText("ui.moreapps");
        // The text's fonts follow the table's code ("zh-Hant" picks the Traditional face).
        moreApps->language = locale.rfind("zh", 0) == 0 ? (locale == "zh-Hant" ? "zh-Hant" : "zh") : locale;
    }
    gateHeadline = GetText("ui.headline");
}

std::string QMPromoButton::GetText(const std::string& key) const {
    auto lang = languageKeys.find(locale);
    if (lang == languageKeys.end()) return {};
    auto text = lang->second.find(key);
    return text == lang->second.end() ? std::string() : text->second;
}

// Empty when there is no current game context.
std::string QMPromoButton::StoreLink() const {
    GameContext* ctx = GameContext::Current();
    return ctx ? OutboundLink::Address(*ctx, "url.developerPage") : std::string();
}

void QMPromoButton::OpenStore() {
    PlayClick();
    Log::Info("open store");
    if (forceShowingGate) {
        OpenGate();
        return;
    }
    Log::Info("open store");
    LinkOpener::Open(StoreLink());
}

void QMPromoButton::OpenGate() {
    // One gate at a time: a further press while it is open does nothing.
    if (gate) return;
    Object* created = Engine::Get().Instantiate(GATE_TEMPLATE);
    QMGate* g = created ? created->GetComponent<QMGate>() : nullptr;
    if (!g) {
        Log::Warning("[QMPromoButton] No gate: not opening the store");
        // The template was created but holds no gate component, so nothing else would remove it.
        if (created) Engine::Get().Destroy(*created);
        return;
    }
    // Drawn over everything: last among its siblings, and its canvas sorts above the others.
    created->GetTransform().SetSiblingIndex(static_cast<size_t>(-1));
    if (g->headline) g->headline->text = gateHeadline;
    g->link = StoreLink();
    gate = g;
    _gateClosed = g->OnCloseGate.Subscribe([this] {
        if (gate) gate->OnCloseGate.Unsubscribe(_gateClosed);
        // Cleared before OnClose is raised, so a listener can already open the next gate.
        gate = nullptr;
        OnClose.Raise();
    });
}

} // namespace lw
