#pragma once
// The platform's game service: sign-in of the local player and achievements reported as progress in percent.
// Answers come through callbacks on the main thread. A phone build puts the platform's own service behind this
// interface; LocalGameService is the one that runs everywhere else.

#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace lw {

enum class GameServicePopupPosition { Top, Bottom };

class IGameService {
public:
    virtual ~IGameService() = default;
    /// Starts the service; called once before anything else.
    virtual void Activate() = 0;
    /// Signs the local player in; onFinished gets whether that worked.
    virtual void Authenticate(std::function<void(bool)> onFinished) = 0;
    virtual void SignOut() = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Reports progress (0-100) for an achievement; onFinished gets whether the service took it.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool)> onFinished) = 0;
    /// Where the service's own popups (the unlock toast) appear.
    virtual void SetPopupPosition(GameServicePopupPosition position) = 0;
};

} // namespace lw
