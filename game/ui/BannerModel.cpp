/*
 * Keeps the banner state as one JSON object in the preference store. Load passes the stored text
 * through FromJson, which accepts it field by field, and Save writes ToJson and flushes.
 */
#include "game/ui/BannerModel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace lw {

std::string BannerModel::ToJson() const {
    nlohmann::ordered_json j;
    j["bannerAt"] = bannerAt;
    j["homeScreenVisits"] = homeScreenVisits;
    j["showBanner"] = showBanner;
    j["bannerIndex"] = bannerIndex;
    return j.dump();
}

bool BannerModel::FromJson(const std::string& text) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so fails the next test.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // Working on a copy of the current state lets a missing or wrongly typed field keep its
    // present value.
    BannerModel read = *this;
    auto integer = [&](const char* key, int32_t& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_number_integer()) {
            const auto v = it->get<long long>();
            // Checked as long long before narrowing: -1 or 3000000000 is ignored and the field
            // stays as it was.
            if (v >= 0 && v <= INT32_MAX) out = static_cast<int32_t>(v);
        }
    };
    integer("bannerAt", read.bannerAt);
    integer("homeScreenVisits", read.homeScreenVisits);
    integer("bannerIndex", read.bannerIndex);
    auto it = j.find("showBanner");
    if (it != j.end() && it->is_boolean()) read.showBanner = it->get<bool>();
    *this = read;
    return true;
}

void BannerModel::Load() {
    PreferenceStore& prefs = PreferenceStore::Default();
    if (!prefs.HasKey(KEY)) return;
    Log::Info("[BannerModel::Load] Loading data for key = {0}", std::string(KEY));
    if (!FromJson(prefs.GetString(KEY))) Log::Warning("[BannerModel::Load] Unreadable value under {0}", std::string(KEY));
}

void BannerModel::Save() const {
    Log::Info("[BannerModel::Save] Saving data with key = {0}", std::string(KEY));
    PreferenceStore& prefs = PreferenceStore::Default();
    prefs.SetString(KEY, ToJson());
    prefs.Flush();
}

} // namespace lw
