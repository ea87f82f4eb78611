/*
 * Records a finished level and chooses what comes next. Execute resets time and the pause menu,
 * updates the counters and progress, then either switches to a fixed scene or opens the world map
 * with the next level unlocked. Saving is requested last, once the progress changes are made.
 */
#include "game/flow/HandleLevelFinished.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameContext.h"
#include "game/core/ServiceInterfaces.h"
#include "game/flow/SceneSwitch.h"
#include "game/state/ConfigService.h"
#include "game/state/Game.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"

namespace lw {

namespace {

// The game service's identifiers live in the global table; these are the shipped ones.
struct LevelAchievement {
    // levelId is matched exactly; configId is the key looked up in the global config, and fallback
    // is used when there is no config service.
    const char* levelId;
    const char* configId;
    const char* fallback;
};
constexpr LevelAchievement LEVEL_ACHIEVEMENTS[] = {
    {"w01_10", "achievement.world1", "lw_world_1"},   {"w02_10", "achievement.world2", "lw_world_2"},
    {"w03_10", "achievement.world3", "lw_world_3"},   {"w04_10", "achievement.world4", "lw_world_4"},
    {"credits", "achievement.credits", "lw_credits"},
};

} // namespace

// Both services are optional: without achievements nothing happens, and a level not in the table
// unlocks nothing.
static void ReportAchievements(GameContext& ctx, const std::string& levelId) {
    auto* achievements = ctx.injector.TryGet<IAchievementsService>();
    if (!achievements) return;
    auto* config = ctx.injector.TryGet<ConfigService>();
    for (const auto& a : LEVEL_ACHIEVEMENTS)
        if (levelId == a.levelId)
            achievements->UnlockAchievement(config ? config->GetGlobalString(a.configId, a.fallback) : a.fallback);
}

static void SwitchTo(GameContext& ctx, const char* path) {
    SceneSwitchDef def;
    def.target = path;
    def.releaseAfterLoad = true;
    def.afterLoad = [] { Log::Info("COMPLETED"); };
    SceneSwitch::Run(ctx, std::move(def));
}

void HandleLevelFinished::Execute() {
    auto& user = Get<UserState>();
    auto& ui = Get<UIState>();
    auto& game = Get<Game>();
    Log::Info("[HandleLevelFinished]");
    Time::SetTimeScale(1);
    Dispatch(EventId::CLOSE_PAUSE_MENU);
    game.amountLevelsPlayed += 1;
    // Leaves before any progress is marked or a save requested; the time scale, the menu and the
    // played count have been dealt with by then.
    if (!user.currentLevel) {
        Log::Error("[HandleLevelFinished] No current level");
        return;
    }
    // A copy, so the id and index used below stay the same even if an event handler changes the
    // current level.
    const LevelConfig level = *user.currentLevel;
    user.progress.GetLevel(level.id).finished = true;
    game.amountLevelRetries = 0;
    game.lastRespawnSpotId = std::nullopt;
    const int n = level.index + 1;
    // Index 4 gives n = 5 and the step number 5 * 10 + 8 = 58, so different levels get different
    // numbers.
    Dispatch(EventId::TRACK_FUNNEL_STEP, FunnelStep{Format("LevelFinished{0:D2}", n), n * 10 + 8});

    // These two levels lead to a scene of their own and skip the unlocking and the world map
    // below.
    if (level.id == "w04_10") {
        SwitchTo(*context, "Scenes/Gameflow/TheEnd");
        ReportAchievements(*context, level.id);
    } else if (level.id == "credits") {
        SwitchTo(*context, "Scenes/Gameflow/04_Home");
        ReportAchievements(*context, level.id);
    } else {
        if (level.next) {
            user.progress.GetLevel(*level.next).unlocked = true;
            Log::Info("[HandleLevelFinished] Unlocking levelId={0}", *level.next);
        }
        ReportAchievements(*context, level.id);
        ui.autoPlayWorldmap = false;
        // Set before the event so that whoever shows the map finds both flags ready. It is set
        // even when there is no next level.
        ui.showWorldmapUnlockAnimation = true;
        Dispatch(EventId::SHOW_WORLDMAP);
    }
    Dispatch(EventId::SAVE_USER_STATE);
}

} // namespace lw
