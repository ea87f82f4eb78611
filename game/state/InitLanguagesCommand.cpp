#include "game/state/InitLanguagesCommand.h"

#include "engine/core/Log.h"
#include "game/state/Language.h"
#include "game/state/LanguageHelper.h"
#include "game/state/UserState.h"

namespace lw {

void InitLanguagesCommand::Execute() {
    auto& user = Get<UserState>();
    Log::Info("[InitLanguagesCommand] Initializing languages ...");
    if (!user.language || user.language->empty()) {
        std::string code = LanguageHelper::Get2LetterISOCodeFromSystemLanguage();
        if (Language::IsSupported(code)) {
            Log::Info("[InitLanguagesCommand] Setting language to {0}", code);
            user.language = code;
        } else {
            Log::Info("[InitLanguagesCommand] User language ({0}) no available -> Setting default language {1}", code,
                      std::string(Language::DEFAULT_LANGUAGE));
            user.language = Language::DEFAULT_LANGUAGE;
        }
    }
    if (!LanguageHelper::runLanguage.empty()) {
        // A language asked for on the command line wins over the stored one for this run only (ChangeLanguage
        // shows it without storing it), so the next plain start speaks the player's language again.
        const std::string code = LanguageHelper::RunLanguageCode();
        if (Language::IsSupported(code) && code != *user.language) {
            Log::Info("[InitLanguagesCommand] Language {0} from the command line overrides the stored {1} for this run",
                      code, *user.language);
            Dispatch(EventId::CHANGE_LANGUAGE, code);
            return;
        }
    }
    Dispatch(EventId::CHANGE_LANGUAGE, *user.language);
}

} // namespace lw
