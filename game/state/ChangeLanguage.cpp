#include "game/state/ChangeLanguage.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "game/core/ServiceInterfaces.h"
#include "game/state/Language.h"
#include "game/state/LanguageHelper.h"
#include "game/state/UserState.h"

namespace lw {

static constexpr const char* TRANSLATIONS_PATH = "locale/translations";

void LoadTranslations(Language& language) {
    if (Resources::FindFile(TRANSLATIONS_PATH, {".json", ".txt", ""}).empty()) return;
    auto json = Resources::LoadJson(TRANSLATIONS_PATH);
    if (!json || !json->is_array()) return;
    const std::string& current = language.GetCurrent();
    std::map<std::string, std::string> values;
    for (const auto& entry : *json) {
        // An entry without a text id cannot be looked up; it is passed over, the rest loads.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
        std::string text;
        if (auto it = entry.find(current); it != entry.end() && it->is_string())
            text = it->get<std::string>();
        else if (auto en = entry.find("en"); en != entry.end() && en->is_string())
            text = en->get<std::string>();
        values[entry["id"].get<std::string>()] = std::move(text);
    }
    language.InjectLanguage(current, std::move(values));
}

void ChangeLanguage::Execute() {
    const std::string* payload = evt->Data<std::string>();
    if (!payload) {
        Log::Error("[ChangeLanguage] Missing language code");
        return;
    }
    const std::string locale = *payload;
    Language& language = Language::Instance();
    auto* library = TryGet<IAudioLibraryService>();
    if (library) library->UnloadLibrary(LanguageHelper::AudioLibraryPath(language.GetCurrent()));

    // The command line's language (--lang) is shown for the run but never stored over the player's choice; a
    // language the player picks from then on is theirs again and is stored.
    if (locale != LanguageHelper::RunLanguageCode()) {
        LanguageHelper::runLanguage.clear();
        Get<UserState>().language = locale;
        Dispatch(EventId::SAVE_USER_STATE);
    }

    language.SetCurrent(locale);
    LoadTranslations(language);
    if (library) library->LoadLibrary(LanguageHelper::AudioLibraryPath(language.GetCurrent()));

    Dispatch(EventId::LANGUAGE_CHANGED);
    Language::OnLanguageChanged.Raise();
}

} // namespace lw
