/*
 * Turns a configuration key or a ready address into a link that opens after the parental gate is
 * passed. Open resolves the key through Address and hands over to OpenUrl, which checks the
 * address again because callers can also reach it directly.
 */
#include "game/services/OutboundLink.h"

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "game/core/GameContext.h"
#include "game/services/QMGateView.h"
#include "game/state/ConfigService.h"

namespace lw {

std::string OutboundLink::Address(GameContext& context, const std::string& configKey) {
    auto* config = context.injector.TryGet<ConfigService>();
    std::string url = config ? config->GetGlobalString(configKey, "") : std::string();
    if (!url.empty() && !LinkOpener::IsWebAddress(url)) {
        Log::Warning("[OutboundLink] {0} is not an http or https address", configKey);
        return {};
    }
    return url;
}

void OutboundLink::Open(GameContext& context, const std::string& configKey, std::function<void()> onPassed,
                        std::function<void()> onClosed) {
    const std::string url = Address(context, configKey);
    if (url.empty()) {
        Log::Warning("[OutboundLink] Not opening {0}: {1}", configKey, std::string("no address"));
        if (onClosed) onClosed();
        return;
    }
    OpenUrl(url, std::move(onPassed), std::move(onClosed));
}

void OutboundLink::OpenUrl(const std::string& url, std::function<void()> onPassed, std::function<void()> onClosed) {
    QMGateView* gate = QMGateView::Find();
    if (!LinkOpener::IsWebAddress(url) || !gate) {
        // With both a bad address and no gate, the log names only the missing gate.
        Log::Warning("[OutboundLink] Not opening {0}: {1}", url,
                     std::string(gate ? "not an http or https address" : "no parental gate"));
        if (onClosed) onClosed();
        return;
    }
    // The callbacks hold copies of the address and handlers, since the gate may answer after this
    // call has returned and the caller's string is gone.
    gate->Show(
        [url, onPassed, onClosed] {
            if (onPassed) onPassed();
            LinkOpener::Open(url);
            if (onClosed) onClosed();
        },
        [onClosed] {
            if (onClosed) onClosed();
        },
        [onClosed] {
            if (onClosed) onClosed();
        });
}

} // namespace lw
