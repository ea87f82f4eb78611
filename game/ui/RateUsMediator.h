#pragma once
// RateUsMediator: the rating dialogue's answers. The store page and the support page open only after the
// parental gate, and only as web addresses from the configuration; every answer closes the dialogue.

#include <string>

#include "game/ui/RateUsView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class RateUsMediator final : public UIScreenMediator {
public:
    /// The support page's path on the maker's site; the whole address is the setting "url.support".
    static constexpr const char* SUPPORT_URL = "/help/";

    UIScreenId screenId() const override { return UIScreenId::RateUs; }
    void OnRegister() override;
    void OnRemove() override;

private:
    RateUsView& view() const { return ViewAs<RateUsView>(); }
    void CloseAfterPopup();
    /// Opens the configured address when it is a web address; false (and a warning) otherwise.
    bool OpenConfigured(const char* configKey);

    EventHandle _likeYes = 0, _likeNo = 0, _rateYes = 0, _rateNo = 0, _supportYes = 0, _supportNo = 0;
};

} // namespace lw
