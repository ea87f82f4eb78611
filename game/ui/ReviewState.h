#pragma once
// ReviewState: the rate-us records in the preference store, under "Rating_" + identifier.

#include <string>

namespace lw {

class ReviewState final {
public:
    static constexpr const char* KEY_FORMAT_STRING = "Rating_{0}";
    static constexpr const char* APP_VERSION_REVIEWED = "appVersionReviewed";

    /// The app version at which the prompt was last requested; "-1" when never.
    static std::string GetAppVersionReviewed();
    static void SetAppVersionReviewed(const std::string& version);
};

} // namespace lw
