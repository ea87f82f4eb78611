#include "game/state/InitUserCommand.h"

#include <exception>
#include <limits>
#include <vector>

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

static constexpr int GAMESTARTS_FOR_APPS_RATING = 5;

namespace {

void CreateNewUser(UserState& user, StorageService& storage) {
    Log::Info("[InitUserCommand] Creating new user");
    user.sessions = 0;
    user.gameStarts = 0;
    user.gameStartedTimestamp = LocalDateTime::Now();
    storage.Save(UserState::STORAGE_ID, user.ToJson());
}

// The stored text is about to be replaced by a repaired or fresh record: the original is kept under its own key
// first, so nothing the player had is lost for good.
void KeepBackup(StorageService& storage, const std::string& original) {
    storage.Save(UserState::BACKUP_STORAGE_ID, original);
    Log::Warning("[InitUserCommand] Kept the original stored userState ({0} bytes) under key {1}", original.size(),
                 storage.IdToKey(UserState::BACKUP_STORAGE_ID));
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
    // The stored text can be large (or damaged); its size says enough in the log.
    Log::Info("[InitUserCommand] userDataString={0} bytes", json ? json->size() : 0);
    if (json && !json->empty()) {
        try {
            std::vector<std::string> problems;
            UserState loaded = UserState::FromJson(*json, &problems);
            if (!problems.empty()) {
                for (const auto& problem : problems)
                    Log::Warning("[InitUserCommand] Stored userState: {0}; using its default", problem);
                KeepBackup(storage, *json);
            }
            user.Update(loaded);
            if (audio) {
                audio->SetMusicActive(user.musicActive);
                audio->SetEffectsActive(user.sfxActive);
            }
        } catch (const std::exception& ex) {
            Log::Error("[InitUserCommand] Failed to parse userState ({0})", std::string(ex.what()));
            KeepBackup(storage, *json);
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
        game.explorerMode = true;
        break;
    }

    if (audio) {
        if (!audio->musicActive())
            if (auto* music = TryGet<IBackgroundMusicService>()) music->Mute();
        if (!audio->effectsActive())
            if (auto* sources = TryGet<IManagedAudioSourceService>()) sources->Mute();
    }

    // A counter at its largest stays there instead of wrapping to a negative count.
    if (user.gameStarts < std::numeric_limits<int>::max()) user.gameStarts += 1;
    AssistOptions::Load();

    if (user.gameStarts % GAMESTARTS_FOR_APPS_RATING == 0) {
        // Start-up runs before any screen's scene is loaded, so the request is also kept for the prompt to find
        // when it registers.
        Get<UIState>().pendingScreens.push_back(static_cast<int32_t>(UIScreenId::RateUs));
        Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::RateUs});
        ReviewState::SetAppVersionReviewed(AppInfo::Version());
    }

    if (PreferenceStore::Default().GetString("Google Play Services") == "true")
        if (auto* achievements = TryGet<IAchievementsService>()) achievements->LogIn([](bool) {});
}

} // namespace lw
