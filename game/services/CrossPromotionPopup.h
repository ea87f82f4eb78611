#pragma once
// CrossPromotionPopup: shows the maker's page about its other apps once per content version and no more often
// than every third session, when a downloaded version is stored. Each popup counts a session on its first
// frame and, at most about once a day, asks the shared data service for a fresh version (the refresh date is
// written when that refresh ends, however it ends). Its saved state lives under four preference keys.

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/services/ContentView.h"
#include "game/services/DataService.h"
#include "game/ui/ITextDisplay.h"

namespace lw {

class CrossPromotionPopup final : public Component, public ILanguageSettable {
    LW_COMPONENT(CrossPromotionPopup)
public:
    static constexpr int AMOUNT_SESSIONS_MIN = 3;
    static constexpr const char* KEY_LAST_ETAG_SHOWN = "Quillmoor.CrossPromotionPopup.LastEtagShown";
    static constexpr const char* KEY_LAST_DATE_DATA_REFRESHED = "Quillmoor.CrossPromotionPopup.LastDateDataRefreshed";
    static constexpr const char* KEY_AMOUNT_SESSIONS = "Quillmoor.CrossPromotionPopup.AmountSessions";
    static constexpr const char* KEY_NEXT_SESSION_SHOW = "Quillmoor.CrossPromotionPopup.NextSessionShow";

    /// The popup's table from the device's language to a page language code.
    struct LanguageHelper {
        static std::string Get2LetterISOCodeFromSystemLanguage(SystemLanguage language);
    };

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;

    void SetLanguage(const std::string& languageCode) { _languageCode = languageCode; }
    void SetLanguageCode(const std::string& code) override { SetLanguage(code); }
    bool ShouldShow() const;
    void Show();

    /// The process's data service (made by the first popup), or null.
    static DataService* Service() { return _service.get(); }
    /// Settings the service is made with (tests point it at a local server).
    static inline std::function<void(DataService&)> configureService;
    /// The content server asked for on the command line; it wins over the configured one, and plain http is
    /// then accepted when it is the loopback interface (a local test server).
    static inline std::string runServer;
    /// Ends the process's service (tests; a restart of the game).
    static void ResetService() {
        _service.reset();
        _executorLife.reset();
    }

    /// The date format written to the store ("2026-12-24T18:30:00Z"); false for anything unreadable.
    static std::string FormatDate(std::chrono::system_clock::time_point t);
    static bool ParseDate(const std::string& text, std::chrono::system_clock::time_point& out);

    Ref<ContentView> view;
    bool setLanguage = false;

    const std::string& LastEtagShown() const { return _lastEtagShown; }
    int AmountSessions() const { return _amountSessions; }
    int NextSessionShow() const { return _nextSessionShow; }

private:
    void LoadData();
    void SaveData();

    bool _hasLastEtagShown = false;
    std::string _lastEtagShown;
    std::chrono::system_clock::time_point _lastDateDataRefreshed =
        std::chrono::system_clock::now() - std::chrono::hours(48);
    int32_t _amountSessions = 0;
    std::string _languageCode;
    int32_t _nextSessionShow = 3;

    static inline std::unique_ptr<DataService> _service;
    // The executor the service hands its work to; a service whose executor is gone (a new engine) is replaced.
    static inline std::shared_ptr<LifeToken> _executorLife;
};

} // namespace lw
