#pragma once
// AchievementsService: reports achievements to the platform's game service. Signed in, a report goes out at
// once; signed out (or when the service refuses it) the id waits in a queue kept in the preference store and is
// replayed, one entry at a time, after the next sign-in attempt or successful report. Whether the player was
// signed in is remembered across runs, so start-up can sign in silently.

#include <memory>
#include <string>
#include <vector>

#include "game/core/ServiceInterfaces.h"

namespace lw {

class IGameService;
class PreferenceStore;

class AchievementsService final : public IAchievementsService {
public:
    static constexpr const char* LOGGED_IN_KEY = "Google Play Services";
    static constexpr const char* QUEUE_KEY = "AchievementService_ReportingQueue";

    /// Talks to gameService; keeps its values in store (the default store when null).
    explicit AchievementsService(std::shared_ptr<IGameService> gameService, PreferenceStore* store = nullptr);

    void Setup() override;
    void LogIn(std::function<void(bool)> onFinished) override;
    void LogOut() override;
    bool userIsAuthenticated() const override;
    void UnlockAchievement(const std::string& achievementId) override;
    /// Reports the queue's entries one after another while the service accepts them.
    void UnlockUnreportedAchievements();

    bool googlePlayLoggedIn = false;
    std::vector<std::string> reportingQueue;
    bool isUnlockingUnreportedAchievements = false;

    IGameService& GameService() { return *_gameService; }

private:
    void LoadReportingQueue();
    void AddToQueue(const std::string& achievementId);
    void StoreQueue();
    void ReportFirstQueued();
    PreferenceStore& Store();

    std::shared_ptr<IGameService> _gameService;
    PreferenceStore* _store;
};

} // namespace lw
