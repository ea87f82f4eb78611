#pragma once
// LocalGameService: a game service that lives on the device. Signing in always works; each achievement's
// progress is kept in the preference store under "LocalGameService.<id>", so it survives restarts; reaching 100
// for the first time raises onUnlocked, which the game shows as the service's toast. It answers at once, on
// the caller's thread (the main thread).

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GameService.h"

namespace lw {

class PreferenceStore;

class LocalGameService final : public IGameService {
public:
    /// Keeps its values in store (the default store when null).
    explicit LocalGameService(PreferenceStore* store = nullptr) : _store(store) {}

    void Activate() override { _active = true; }
    void Authenticate(std::function<void(bool)> onFinished) override;
    void SignOut() override { _authenticated = false; }
    bool IsAuthenticated() const override { return _authenticated; }
    void ReportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool)> onFinished) override;
    void SetPopupPosition(GameServicePopupPosition position) override { _popupPosition = position; }

    GameServicePopupPosition PopupPosition() const { return _popupPosition; }
    /// The stored progress of an achievement, 0 when never reported.
    double Progress(const std::string& achievementId);
    bool IsUnlocked(const std::string& achievementId) { return Progress(achievementId) >= 100.0; }

    /// Raised once per achievement, when its progress first reaches 100.
    Event<const std::string&> onUnlocked;
    /// The unlocks whose popup nobody has shown yet (an unlock during start-up comes before any screen), oldest
    /// first; taking them empties the list.
    std::vector<std::string> TakePendingPopups() { return std::exchange(_pendingPopups, {}); }

    static constexpr const char* KEY_PREFIX = "LocalGameService.";

private:
    PreferenceStore& Store();

    PreferenceStore* _store;
    bool _active = false;
    bool _authenticated = false;
    GameServicePopupPosition _popupPosition = GameServicePopupPosition::Top;
    std::vector<std::string> _pendingPopups;
};

} // namespace lw
