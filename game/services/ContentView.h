#pragma once
// ContentView: shows the downloaded cross-promotion page over the game. The page is drawn by an HtmlView in a
// frame centred on the screen (0.9 of its height, 4:3), which fades and slides in from the top edge. The page
// talks to the game through links to the message scheme ("lanternwing://close",
// "lanternwing://open_url?url=..."); a plain http(s) link counts as open_url. Every address that leaves the
// game goes through the parental gate, and nothing opens without one.

#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/HtmlView.h"
#include "engine/core/Component.h"

namespace lw {

class ContentView final : public Component {
    LW_COMPONENT(ContentView)
public:
    static constexpr float TRANSITION_DURATION = 0.3f;
    static constexpr const char* MESSAGE_SCHEME = "lanternwing";

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;

    /// Opens a page of the stored content ("file:///.../CrossPromotionPopup/Current/index.html").
    void DisplayContentFromURL(const std::string& urlString);
    void Close();
    /// Opens an address outside the game, after the gate.
    void OpenURL(const std::string& url);
    bool IsOpen() const { return _open; }

    /// Kept for scene data; links always go through the gate whatever it says.
    bool useParentalGate = true;
    Ref<Object> background;
    /// The gate (a ParentalGateProviderBase); the scene's QMGateView when none is set.
    Ref<Component> parentalGateProvider;
    /// The frame that holds the page; it is what fades and slides.
    Ref<Object> frame;
    Ref<HtmlView> page;

private:
    void HandleWebViewMessage(const std::string& message);
    void HandleWebViewClose();

    EventHandle _linkClicked = 0;
    TweenHandle _move;
    TweenHandle _fade;
    float _restY = 0;
    bool _open = false;
};

/// The value of a query argument of a message ("url" of "lanternwing://open_url?url=https%3A..."), decoded.
std::string MessageArgument(const std::string& message, const std::string& name);

} // namespace lw
