/*
 * Restores the user state from storage or writes a fresh one, then derives the light settings from
 * the difficulty, mutes the sound that is switched off and counts the start. The order matters:
 * difficulty and sound are looked at only after the stored state has been merged into the shared
 * user. The start is counted after the last save made here, so the new count is at first held in
 * memory.
 */
#include "game/state/InitUserCommand.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/ServiceInterfaces.h"
#include "game/state/AssistOptions.h"
#include "game/state/Configuration.h"
#include "game/state/Game.h"
#include "game/state/StorageService.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/ui/ReviewState.h"
#include "game/ui/UIScreenId.h"

namespace lw {

// A start count divisible by this value brings up the rating prompt: 5, 10, 15 and so on.
static constexpr int GAMESTARTS_FOR_APPS_RATING = 5;

namespace {

// Resets the counters and the start time, leaves the other fields of the shared user as they are
// and stores the result at once. Execute adds the current start only afterwards, so the stored
// text says 0 starts while memory goes on to 1.
void CreateNewUser(UserState& user, StorageService& storage) {
    Log::Info("[InitUserCommand] Creating new user");
    user.sessions = 0;
    user.gameStarts = 0;
    user.gameStartedTimestamp = LocalDateTime::Now();
    storage.Save(UserState::STORAGE_ID, user.ToJson());
}

} // namespace

void InitUserCommand::Execute() {
    auto& user = Get<UserState>();
    auto& storage = Get<StorageService>();
    auto& config = Get<Configuration>();
    auto& game = Get<Game>();
    auto* audio = TryGet<IAudioService>();

    Log::Info("[InitUserCommand] Initializing user");
    std::optional<std::string> json = storage.Load(UserState::STORAGE_ID);
    Log::Info("[InitUserCommand] userDataString={0}", json.value_or(""));
    // A text is parsed and a missing key makes a new user. A key that holds an empty text does
    // neither, and the user keeps the values it already has.
    if (json && !json->empty()) {
        try {
            // Parsing fills a separate object first, so a text that FromJson rejects leaves the
            // shared user untouched.
            UserState loaded = UserState::FromJson(*json);
            user.Update(loaded);
            if (audio) {
                audio->SetMusicActive(user.musicActive);
                audio->SetEffectsActive(user.sfxActive);
            }
        } catch (const std::exception& ex) {
            Log::Error("[InitUserCommand] Failed to parse userState ({0})", std::string(ex.what()));
            storage.Save(UserState::STORAGE_ID, "");
            CreateNewUser(user, storage);
        }
    } else if (!json) {
        CreateNewUser(user, storage);
    }

    switch (user.difficulty) {
    case Difficulty::Default:
        game.explorerMode = false;
        game.lightDuration = config.settings.defaultLightDuration;
        break;
    case Difficulty::Easy:
        game.explorerMode = false;
        game.lightDuration = config.settings.easyLightDuration;
        break;
    case Difficulty::Hard:
        game.explorerMode = false;
        game.lightDuration = config.settings.hardLightDuration;
        break;
    case Difficulty::Explorer:
        // Only the flag is set here; lightDuration keeps whatever value it had.
        game.explorerMode = true;
        break;
    }

    // The audio service is asked, not the user, so when no stored state was applied the service's
    // own settings decide.
    if (audio) {
        if (!audio->musicActive())
            if (auto* music = TryGet<IBackgroundMusicService>()) music->Mute();
        if (!audio->effectsActive())
            if (auto* sources = TryGet<IManagedAudioSourceService>()) sources->Mute();
    }

    user.gameStarts += 1;
    AssistOptions::Load();

    // The count already includes this start: a stored 4 has become 5 and asks for a rating, a
    // stored 5 has become 6 and does not.
    if (user.gameStarts % GAMESTARTS_FOR_APPS_RATING == 0) {
        // Start-up runs before any screen's scene is loaded, so the request is also kept for the prompt to find
        // when it registers.
        Get<UIState>().pendingScreens.push_back(static_cast<int32_t>(UIScreenId::RateUs));
        Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::RateUs});
        ReviewState::SetAppVersionReviewed(AppInfo::Version());
    }

    // Logs in only when the preference holds exactly "true". The callback ignores the result, so
    // start-up does not depend on the login.
    if (PreferenceStore::Default().GetString("Google Play Services") == "true")
        if (auto* achievements = TryGet<IAchievementsService>()) achievements->LogIn([](bool) {});
}

} // namespace lw
