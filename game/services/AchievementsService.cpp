/*
 * An unlock goes straight to the game service or into reportingQueue, which is written to the
 * store when an entry joins or leaves. Setup replaces the queue in memory with the stored one, so
 * it belongs before the first unlock. A login attempt or a successful direct report starts the
 * replay, where each callback sends the next entry. The callbacks hold this object by pointer, so
 * it has to outlive its requests.
 */
#include "game/services/AchievementsService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/GameService.h"
#include "engine/platform/PreferenceStore.h"

namespace lw {

AchievementsService::AchievementsService(std::shared_ptr<IGameService> gameService, PreferenceStore* store)
    : _gameService(std::move(gameService)), _store(store) {}

PreferenceStore& AchievementsService::Store() { return _store ? *_store : PreferenceStore::Default(); }

void AchievementsService::Setup() {
    _gameService->Activate();
    googlePlayLoggedIn = Store().GetString(LOGGED_IN_KEY) == "true";
    LoadReportingQueue();
}

void AchievementsService::LoadReportingQueue() {
    if (!Store().HasKey(QUEUE_KEY)) return;
    const std::string text = Store().GetString(QUEUE_KEY);
    std::string problem;
    try {
        auto parsed = nlohmann::json::parse(text);
        if (!parsed.is_array()) {
            problem = "not an array";
        } else {
            // Entries gather in a local list first, so one bad entry leaves reportingQueue
            // untouched rather than half filled.
            std::vector<std::string> queue;
            for (const auto& entry : parsed) {
                if (!entry.is_string()) {
                    problem = "an entry is not a string";
                    break;
                }
                queue.push_back(entry.get<std::string>());
            }
            if (problem.empty()) reportingQueue = std::move(queue);
        }
    } catch (const std::exception& e) {
        // Malformed JSON makes parse throw; it is then handled like the wrong shapes above.
        problem = e.what();
    }
    if (!problem.empty()) {
        Log::Error("[AchievementsService::LoadReportingQueue] Failed to parse reportingQueue ({0})", problem);
        // The unreadable text is dropped, so the same error does not return at every start.
        Store().DeleteKey(QUEUE_KEY);
    }
}

bool AchievementsService::userIsAuthenticated() const { return _gameService->IsAuthenticated(); }

void AchievementsService::LogIn(std::function<void(bool)> onFinished) {
    _gameService->Authenticate([this, onFinished = std::move(onFinished)](bool success) {
        if (success) {
            _gameService->SetPopupPosition(GameServicePopupPosition::Bottom);
            googlePlayLoggedIn = true;
            Store().SetString(LOGGED_IN_KEY, "true");
            Store().Flush();
        }
        // This runs after a failed attempt too; without an authenticated user the replay ends
        // before sending anything.
        UnlockUnreportedAchievements();
        if (onFinished) onFinished(success);
    });
}

void AchievementsService::LogOut() {
    _gameService->SignOut();
    googlePlayLoggedIn = false;
    Store().SetString(LOGGED_IN_KEY, "false");
    Store().Flush();
}

void AchievementsService::UnlockAchievement(const std::string& achievementId) {
    if (!userIsAuthenticated()) {
        AddToQueue(achievementId);
        return;
    }
    Log::Info("[AchievementService] Reporting achievement id={0}", achievementId);
    _gameService->ReportProgress(achievementId, 100.0, [this, achievementId](bool success) {
        if (success) {
            Log::Info("[AchievementService] Reporting achievement id={0} -> OK", achievementId);
            UnlockUnreportedAchievements();
        } else {
            Log::Info("[AchievementService] Reporting achievement id={0} -> FAILURE", achievementId);
            AddToQueue(achievementId);
        }
    });
}

void AchievementsService::AddToQueue(const std::string& achievementId) {
    // An id waits once, so repeated unlocks while signed out neither lengthen the queue nor write
    // the store again.
    if (std::find(reportingQueue.begin(), reportingQueue.end(), achievementId) != reportingQueue.end()) return;
    Log::Info("[AchievementService] Adding to reporting queue id={0}", achievementId);
    reportingQueue.push_back(achievementId);
    StoreQueue();
}

void AchievementsService::StoreQueue() {
    Store().SetString(QUEUE_KEY, nlohmann::json(reportingQueue).dump());
    Store().Flush();
}

void AchievementsService::UnlockUnreportedAchievements() {
    if (reportingQueue.empty() || isUnlockingUnreportedAchievements) return;
    // The flag stays up between callbacks so that a second replay cannot start alongside the
    // first. Every way out of the chain has to lower it, or later replays would be refused.
    isUnlockingUnreportedAchievements = true;
    ReportFirstQueued();
}

void AchievementsService::ReportFirstQueued() {
    if (reportingQueue.empty() || !userIsAuthenticated()) {
        isUnlockingUnreportedAchievements = false;
        return;
    }
    const std::string id = reportingQueue.front();
    _gameService->ReportProgress(id, 100.0, [this, id](bool success) {
        if (!success) {
            // The entry keeps its place at the front, and the next replay begins with it.
            isUnlockingUnreportedAchievements = false;
            return;
        }
        // Found by value rather than taken from the front, because the queue can change while the
        // request is under way.
        auto it = std::find(reportingQueue.begin(), reportingQueue.end(), id);
        if (it != reportingQueue.end()) reportingQueue.erase(it);
        // The stored queue follows the memory one, so a restart does not report again what already went out.
        StoreQueue();
        if (reportingQueue.empty())
            isUnlockingUnreportedAchievements = false;
        else
            ReportFirstQueued();
    });
}

} // namespace lw
