/*
 * Shows a stored page in a sliding, fading frame and acts on the links clicked in it.
 * DisplayContentFromURL starts the tweens and hooks the back key only after the page has loaded.
 * Clicks arrive in HandleWebViewMessage, which sorts them by scheme into closing, or closing and
 * then opening an address. Both directions share _move and _fade, so each kills the running pair
 * before starting its own, and both measure from _restY, which Awake records.
 */
#include "game/services/ContentView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/LinkOpener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/services/DataService.h"
#include "game/core/GameContext.h"
#include "game/services/QMGateView.h"
#include "game/state/UIState.h"
#include "game/ui/PanelMove.h"

namespace lw {

LW_REGISTER_COMPONENT(ContentView);

namespace {
constexpr float SCREEN_HEIGHT = 1080;
constexpr const char* BACK_BUTTON_ACTION_ID = "crossPromotion";

// Gives null when no game context is current; callers then go on without the back key.
UIState* FindUIState() {
    GameContext* ctx = GameContext::Current();
    return ctx ? ctx->injector.TryGet<UIState>() : nullptr;
}

// The -1 lets Decode tell a broken escape from a real one and copy it as text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the string: "%41" becomes "A", while a trailing "%4" is
        // copied as it stands.
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}
} // namespace

// Pairs are split before they are decoded, so an encoded ampersand (%26) stays inside its value.
// The first match wins, and a missing name gives an empty string.
std::string MessageArgument(const std::string& message, const std::string& name) {
    const size_t q = message.find('?');
    if (q == std::string::npos) return {};
    size_t at = q + 1;
    while (at < message.size()) {
        size_t end = message.find('&', at);
        if (end == std::string::npos) end = message.size();
        const std::string pair = message.substr(at, end - at);
        const size_t eq = pair.find('=');
        // Without a '=', eq is npos, so the whole pair is taken as the name and its value is
        // empty.
        if (Decode(pair.substr(0, eq)) == name) return eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1));
        at = end + 1;
    }
    return {};
}

void ContentView::Reflect(Reflector& r) {
    r.Field("useParentalGate", useParentalGate);
    r.Field("background", background);
    r.Field("parentalGateProvider", parentalGateProvider);
    r.Field("frame", frame);
    r.Field("page", page);
}

void ContentView::Awake() {
    if (frame) {
        // Recorded before any tween moves the frame; both slides and the final reset depend on it.
        _restY = PanelY(*frame);
        frame->SetActive(false);
    }
    if (background) background->SetActive(false);
    if (page) _linkClicked = page->onLinkClicked.Subscribe([this](const std::string& href) { HandleWebViewMessage(href); });
}

void ContentView::OnDestroy() {
    if (UIState* ui = FindUIState()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    if (page) page->onLinkClicked.Unsubscribe(_linkClicked);
    // The tween callbacks hold plain pointers to this view, the frame and its canvas group, so
    // they are stopped here.
    _move.Kill();
    _fade.Kill();
}

void ContentView::DisplayContentFromURL(const std::string& urlString) {
    Log::Info("[CrossPromotionPopupView::DisplayContentFromURL] Opening URL={0}", urlString);
    if (!page || !frame) return;
    std::string path = urlString;
    if (path.rfind("file://", 0) == 0) path = Decode(path.substr(7));
    // The page may read only what the download stored.
    if (!page->LoadFile(path, DataService::PathProvider::FinalContentPath())) return;
    if (auto* rt = frame->GetComponent<RectTransform>()) {
        // 0.9 of 1080 is 972 high, and 4:3 makes that 1296 wide.
        const float height = 0.9f * SCREEN_HEIGHT;
        rt->sizeDelta = {height * 4.0f / 3.0f, height};
    }
    frame->SetActive(true);
    _open = true;
    _move.Kill();
    _fade.Kill();
    // Starts 1080 units above the resting place, and unscaled so that the game's time scale does
    // not slow or stop it.
    _move = MovePanelY(*frame, _restY, TRANSITION_DURATION).FromValue(_restY + SCREEN_HEIGHT).SetEase(Ease::OutSine).SetUnscaled();
    if (auto* group = frame->GetComponent<CanvasGroup>()) {
        group->alpha = 0;
        _fade = Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
                           TRANSITION_DURATION)
                    .SetUnscaled();
    }
    if (background) background->SetActive(true);
    // The back key closes the page like its close link.
    if (UIState* ui = FindUIState()) {
        // The action sits in UIState and could be called after this object is gone, so it checks
        // the shared life before touching the view.
        auto life = GetObject().Life();
        // Removing first keeps a single action under this id when a page is opened over an open
        // one.
        ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
        ui->AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this, life] {
            if (life->alive) HandleWebViewClose();
        });
    }
}

void ContentView::HandleWebViewClose() {
    Log::Info("[CrossPromotionPopupView::HandleWebViewClose] Closing webview");
    if (UIState* ui = FindUIState()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    if (background) background->SetActive(false);
    // A second close during the slide out stops here, so the running tweens are not restarted.
    if (!frame || !_open) return;
    _open = false;
    _move.Kill();
    _fade.Kill();
    Object* f = frame.Get();
    _move = MovePanelY(*f, _restY + SCREEN_HEIGHT, TRANSITION_DURATION)
                .SetEase(Ease::InSine)
                .SetUnscaled()
                .OnComplete([this, f] {
                    // The frame returns to its resting place only once it is hidden, so the jump
                    // is not seen.
                    f->SetActive(false);
                    SetPanelY(*f, _restY);
                });
    if (auto* group = frame->GetComponent<CanvasGroup>())
        _fade = Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f,
                           TRANSITION_DURATION)
                    .SetUnscaled();
}

void ContentView::Close() { HandleWebViewClose(); }

void ContentView::HandleWebViewMessage(const std::string& message) {
    Log::Info("[CrossPromotionPopupView::HandleWebViewMessage] message={0}", message);
    const std::string scheme = SchemeOf(message);
    if (scheme == "http" || scheme == "https") {
        HandleWebViewClose();
        OpenURL(message);
        return;
    }
    if (scheme != MESSAGE_SCHEME) return;
    std::string path = message.substr(scheme.size() + 3);
    path = path.substr(0, path.find_first_of("?#"));
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (path == "close") {
        HandleWebViewClose();
    } else if (path == "open_url") {
        HandleWebViewClose();
        const std::string url = MessageArgument(message, "url");
        if (!url.empty()) OpenURL(url);
    }
}

void ContentView::OpenURL(const std::string& url) {
    Log::Info("[CrossPromotionPopupView::OpenURL] Opening url={0}", url);
    // An open_url argument can carry any scheme, so this check stands before the gate and not only
    // in the message handler.
    if (!LinkOpener::IsWebAddress(url)) {
        Log::Warning("[CrossPromotionPopupView::OpenURL] Not an http or https address: {0}", url);
        return;
    }
    // The cast gives null for an unset provider as well as for a component that is no gate; both
    // fall back to the scene's gate.
    IParentalGate* gate = dynamic_cast<IParentalGate*>(parentalGateProvider.Get());
    if (!gate) gate = QMGateView::Find();
    if (!gate) {
        Log::Warning("[CrossPromotionPopupView::OpenURL] No parental gate: not opening {0}", url);
        return;
    }
    // The address is captured by value because the answer may come after this call has returned.
    gate->Show([url] { LinkOpener::Open(url); }, [] {}, [] {});
}

} // namespace lw
