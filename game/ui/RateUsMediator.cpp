/*
 * Routes the six answers of the rating dialogue. The like answers swap the first popup for the
 * next one, the later yes answers pass the gate and open a configured address, and the later no
 * answers close at once. Closing fades the current popup first and then hides the whole dialogue.
 */
#include "game/ui/RateUsMediator.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/LinkOpener.h"
#include "game/state/ConfigService.h"

namespace lw {

void RateUsMediator::OnRegister() {
    RateUsView& v = view();
    // Wraps a handler so that acceptingInput() is asked when the event fires, not when it is
    // subscribed.
    auto guarded = [this](std::function<void()> fn) {
        return [this, fn = std::move(fn)] {
            if (acceptingInput()) fn();
        };
    };
    _likeYes = v.onLikeYes.Subscribe(guarded([this] { view().ShowRatePopup(); }));
    _likeNo = v.onLikeNo.Subscribe(guarded([this] { view().ShowSupportPopup(); }));
    _rateYes = v.onRateYes.Subscribe(guarded([this] {
        // The inner callback runs when the gate answers. It ignores the result of OpenConfigured,
        // so the dialogue closes even when no address is configured.
        view().IfSuccededAgeVerificationExecute([this] {
            OpenConfigured("url.storeAppFormat");
            CloseAfterPopup();
        });
    }));
    _rateNo = v.onRateNo.Subscribe(guarded([this] { CloseAfterPopup(); }));
    _supportYes = v.onSupportYes.Subscribe(guarded([this] {
        view().IfSuccededAgeVerificationExecute([this] {
            OpenConfigured("url.support");
            CloseAfterPopup();
        });
    }));
    _supportNo = v.onSupportNo.Subscribe(guarded([this] { CloseAfterPopup(); }));
    UIScreenMediator::OnRegister();
}

void RateUsMediator::OnRemove() {
    RateUsView& v = view();
    v.onLikeYes.Unsubscribe(_likeYes);
    v.onLikeNo.Unsubscribe(_likeNo);
    v.onRateYes.Unsubscribe(_rateYes);
    v.onRateNo.Unsubscribe(_rateNo);
    v.onSupportYes.Unsubscribe(_supportYes);
    v.onSupportNo.Unsubscribe(_supportNo);
    UIScreenMediator::OnRemove();
}

void RateUsMediator::CloseAfterPopup() {
    // With no popup active, Hide runs straight away.
    view().HideCurrentActive([this] { Hide(); });
}

bool RateUsMediator::OpenConfigured(const char* configKey) {
    auto* config = TryGet<ConfigService>();
    // The store's address holds the app's package identifier in place of {0}.
    const std::string url =
        Format(config ? config->GetGlobalString(configKey, "") : std::string(), std::string(AppInfo::PackageId()));
    // rfind with position 0 can match only at the start, which makes this a prefix test. A missing
    // ConfigService fails it too.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("[RateUsMediator] No web address is configured under {0}", std::string(configKey));
        return false;
    }
    LinkOpener::Open(url);
    return true;
}

} // namespace lw
