#pragma once
// BannerModel: the banner rotation's state, kept across runs as JSON under "BANNER":
// {"bannerAt":5,"homeScreenVisits":7,"showBanner":true,"bannerIndex":1}. A missing or unreadable value starts
// from zero visits at the first banner.

#include <cstdint>
#include <string>

namespace lw {

class BannerModel final {
public:
    static constexpr const char* KEY = "BANNER";

    int32_t bannerAt = 0;
    int32_t homeScreenVisits = 0;
    bool showBanner = false;
    int32_t bannerIndex = 0;

    void Load();
    void Save() const;
    std::string ToJson() const;
    /// Copies the fields the text holds; false (and nothing changed) when it is not such an object.
    bool FromJson(const std::string& text);
};

} // namespace lw
