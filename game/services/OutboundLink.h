#pragma once
// OutboundLink: the one way the game sends the player out of the application. The address is a setting of
// the global configuration (never a literal in code), only http and https addresses are opened, and the
// parental gate must be answered first; without a gate in the loaded scenes nothing is opened.

#include <functional>
#include <string>

namespace lw {

class GameContext;

class OutboundLink final {
public:
    /// Asks the gate, then opens the address stored under configKey ("url.soundtrack"). onPassed runs after a
    /// correct answer (before the link opens), onClosed after every outcome.
    static void Open(GameContext& context, const std::string& configKey, std::function<void()> onPassed = {},
                     std::function<void()> onClosed = {});
    /// The same for an address worked out by the caller (refused unless it is http or https).
    static void OpenUrl(const std::string& url, std::function<void()> onPassed = {}, std::function<void()> onClosed = {});
    /// The address stored under configKey, or "" when it is missing or not an http(s) address.
    static std::string Address(GameContext& context, const std::string& configKey);
};

} // namespace lw
