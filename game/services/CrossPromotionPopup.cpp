/*
 * Counts sessions and decides at start-up whether the downloaded page is due. Awake restores the
 * stored values and sets up the data service, reusing an existing one while the executor it was
 * built with is alive. Start then counts and saves the session, asks for new content if the last
 * refresh is more than 24 hours old, and calls Show if ShouldShow agrees. Show records the
 * content's tag and the next session allowed to show, which later ShouldShow calls compare
 * against.
 */
#include "game/services/CrossPromotionPopup.h"

#include <cstdio>
#include <ctime>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/GameContext.h"
#include "game/services/PromoLanguageTable.h"
#include "game/state/ConfigService.h"

namespace lw {

LW_REGISTER_COMPONENT(CrossPromotionPopup);

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

std::string CrossPromotionPopup::LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage language) {
    return PromoLanguageCode(language, {"en", "zh", "en"});
}

// Writes UTC in whole seconds, in a form ParseDate reads back; fractions of a second are lost.
std::string CrossPromotionPopup::FormatDate(Clock::time_point t) {
    const std::time_t seconds = Clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// On failure out is left untouched, so LoadData keeps the date it had.
bool CrossPromotionPopup::ParseDate(const std::string& text, Clock::time_point& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    // Leniently: a date alone, a space or a 'T' before the time, with or without the seconds and the 'Z'.
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
    // n counts the fields read: 3 for a date alone, 6 with hours and minutes, 7 with seconds too.
    // 4 or 5 means the time broke off, and the text is refused.
    if (n < 3 || (n > 3 && n < 6) || (n >= 4 && sep != 'T' && sep != ' ')) return false;
    // 60 is allowed for a leap second; timegm carries it into the next minute.
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 60)
        return false;
    std::tm utc{};
    // tm counts years from 1900 and months from 0, so month 3 is stored as 2.
    utc.tm_year = y - 1900;
    utc.tm_mon = mo - 1;
    utc.tm_mday = d;
    utc.tm_hour = n >= 6 ? h : 0;
    utc.tm_min = n >= 6 ? mi : 0;
    utc.tm_sec = n >= 7 ? s : 0;
    // timegm reads the fields as UTC, matching gmtime_r above; mktime would shift the result by
    // the local offset.
    out = Clock::from_time_t(timegm(&utc));
    return true;
}

void CrossPromotionPopup::Reflect(Reflector& r) {
    r.Field("view", view);
    r.Field("setLanguage", setLanguage);
}

void CrossPromotionPopup::LoadData() {
    PreferenceStore& prefs = PreferenceStore::Default();
    if (prefs.HasKey(KEY_LAST_ETAG_SHOWN)) {
        _lastEtagShown = prefs.GetString(KEY_LAST_ETAG_SHOWN);
        // The separate flag tells "nothing shown yet" from a page shown with an empty tag.
        _hasLastEtagShown = true;
    }
    if (prefs.HasKey(KEY_LAST_DATE_DATA_REFRESHED)) {
        Clock::time_point t;
        if (ParseDate(prefs.GetString(KEY_LAST_DATE_DATA_REFRESHED), t)) _lastDateDataRefreshed = t;
    }
    if (prefs.HasKey(KEY_AMOUNT_SESSIONS))
        _amountSessions = static_cast<int32_t>(prefs.GetInt(KEY_AMOUNT_SESSIONS, _amountSessions));
    if (prefs.HasKey(KEY_NEXT_SESSION_SHOW))
        _nextSessionShow = static_cast<int32_t>(prefs.GetInt(KEY_NEXT_SESSION_SHOW, _nextSessionShow));
    Log::Info("CrossPromotionPopup::LoadData] Loaded data _lastEtagShown={0} _lastDateDataRefreshed={1} "
              "_amountSessions={2}",
              _lastEtagShown, FormatDate(_lastDateDataRefreshed), _amountSessions);
}

void CrossPromotionPopup::SaveData() {
    Log::Info("CrossPromotionPopup::SaveData] Saving data _lastEtagShown={0} _lastDateDataRefreshed={1} "
              "_amountSessions={2}",
              _lastEtagShown, FormatDate(_lastDateDataRefreshed), _amountSessions);
    PreferenceStore& prefs = PreferenceStore::Default();
    // Skipped until a page has been shown, so the missing key keeps that meaning in the next run.
    if (_hasLastEtagShown) prefs.SetString(KEY_LAST_ETAG_SHOWN, _lastEtagShown);
    prefs.SetString(KEY_LAST_DATE_DATA_REFRESHED, FormatDate(_lastDateDataRefreshed));
    prefs.SetInt(KEY_AMOUNT_SESSIONS, _amountSessions);
    prefs.SetInt(KEY_NEXT_SESSION_SHOW, _nextSessionShow);
    prefs.Flush();
}

void CrossPromotionPopup::Awake() {
    LoadData();
    // The service posts to the executor's queue, so one whose executor is gone is discarded and
    // built again below.
    if (_service && !(_executorLife && _executorLife->alive)) ResetService();
    if (!_service) {
        // The server and the product codes are settings of the global table.
        if (GameContext* ctx = GameContext::Current())
            if (auto* config = ctx->injector.TryGet<ConfigService>()) {
                // The current server is passed as the fallback, so a missing setting leaves it
                // unchanged.
                DownloadURL::server = config->GetGlobalString("crossPromotion.server", DownloadURL::server);
                auto it = config->globalMap.find("crossPromotion.apps");
                if (it != config->globalMap.end() && it->second.is_array()) {
                    // A configured array replaces the whole list, and entries lacking either code
                    // are left out; without an array the earlier list stays.
                    DownloadURL::apps.clear();
                    for (const auto& app : it->second)
                        if (app.is_object() && app.value("packageId", "").size() && app.value("productCode", "").size())
                            DownloadURL::apps.push_back({app.value("packageId", ""), app.value("productCode", "")});
                }
            }
        // Applied after the configuration, so a server given for this run wins.
        if (!runServer.empty()) DownloadURL::server = runServer;
        MainThreadExecutor& executor = MainThreadExecutor::Create();
        _executorLife = executor.Life();
        // The transfer and the retry timer end with the engine, before the process's own clean-up runs.
        executor.onDestroyed = [] { ResetService(); };
        _service = std::make_unique<DataService>();
        _service->SetDataVerifier(std::make_shared<CrossPromoPopupDataVerifier>());
        _service->SetMainThreadExecutor(executor.Queue());
        // Plain http to the loopback address is allowed only when this run's own server is there.
        _service->allowLoopbackHttp = !runServer.empty() && HttpDownload::IsLoopback(runServer);
        // The hook comes after the settings above and before Setup, so it can still change them.
        if (configureService) configureService(*_service);
        _service->Setup();
    }
    if (setLanguage)
        _languageCode = LanguageHelper::Get2LetterISOCodeFromSystemLanguage(DeviceLanguage::Get());
}

void CrossPromotionPopup::Start() {
    // Counted before ShouldShow is asked, so the current session is included in the comparison.
    _amountSessions += 1;
    SaveData();
    const auto since = Clock::now() - _lastDateDataRefreshed;
    if (since > std::chrono::hours(24) && !DownloadURL::server.empty()) {
        // The callback captures nothing and writes straight to the store, so it does not need this
        // component to be alive when it runs.
        _service->RefreshData(
            [] {
                PreferenceStore& prefs = PreferenceStore::Default();
                prefs.SetString(KEY_LAST_DATE_DATA_REFRESHED, FormatDate(Clock::now()));
                prefs.Flush();
            },
            true);
    }
    if (ShouldShow()) Show();
}

// Content is due when enough sessions have passed, data is available and its tag differs from the
// last one shown; the same page is not offered twice in a row.
bool CrossPromotionPopup::ShouldShow() const {
    if (!_service) return false;
    if (_amountSessions < _nextSessionShow) return false;
    if (!_service->GetDataAvailable()) return false;
    return !_hasLastEtagShown || _service->currentETag != _lastEtagShown;
}

void CrossPromotionPopup::Show() {
    // Relies on ShouldShow having found a service, as there is no null check here.
    _lastEtagShown = _service->currentETag;
    _hasLastEtagShown = true;
    const fs::path final = DataService::PathProvider::FinalContentPath();
    const std::string relative = DataService::PathProvider::FinalContentRelativePath();
    std::string page = relative + "/index.html";
    std::error_code ec;
    // With the code "de" this looks for index.de.html. The error_code form returns false instead
    // of throwing when the file cannot be examined, and index.html remains the choice.
    if (!_languageCode.empty() && fs::is_regular_file(final / ("index." + _languageCode + ".html"), ec))
        page = relative + "/index." + _languageCode + ".html";
    const std::string address = "file://" + (DataDirectory() / page).string();
    if (view) view->DisplayContentFromURL(address);
    // If the minimum were 3, a page shown in session 5 would make session 8 the next that may show
    // one.
    _nextSessionShow = _amountSessions + AMOUNT_SESSIONS_MIN;
    SaveData();
}

} // namespace lw
