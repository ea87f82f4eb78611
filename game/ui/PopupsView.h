#pragma once
// PopupsView: the apps popup, opened every seventh game start when its scene loads.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/View.h"
#include "game/ui/Popup.h"

namespace lw {

class PopupsView final : public View {
    LW_COMPONENT(PopupsView)
public:
    static constexpr int GAMESTARTS_FOR_APPS_POPUP = 7;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Chooses and opens the popup for this visit.
    void Setup(int gameStarts);
    /// The more-apps button: behind the parental gate; passed, raises onMoreApps and closes; otherwise closes.
    void OnMoreApps();
    void Close();

    /// Dims the screen behind the popup.
    Ref<Object> background;
    Ref<Popup> apps;
    /// The parental gate view (an IParentalGate).
    Ref<Component> parentGate;
    /// The popup's buttons (scene data): more apps, behind the gate, and close.
    Ref<Button> moreAppsButton;
    Ref<Button> closeButton;
    Event<> onMoreApps;
    Event<> onShow;
    Popup* activePopup = nullptr;

private:
    float _backgroundAlpha = 1;
    std::vector<std::pair<Button*, EventHandle>> _clicks;
};

} // namespace lw
