#pragma once
// TrackingService: the analytics sink. It keeps nothing; an analytics back end would attach here.

#include <string>

namespace lw {

class TrackingService {
public:
    virtual ~TrackingService() = default;
    virtual void TrackFunnel(const std::string& /*stepId*/, int /*step*/) {}
    virtual void TrackBanner(const std::string& /*bannerType*/) {}
};

} // namespace lw
