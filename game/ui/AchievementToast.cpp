/*
 * Shows one achievement popup at a time, driven by a single clock. _elapsed is both state and
 * timer: below zero nothing is shown, otherwise it is the seconds since the current toast began.
 * Update hands ids pending in the game service to Show, which begins a toast or queues the id,
 * then moves and fades the panel. When the time is up it hides the panel and begins the next
 * queued id.
 */
#include "game/ui/AchievementToast.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalGameService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameContext.h"
#include "game/services/AchievementCatalog.h"
#include "game/state/ConfigService.h"
#include "game/state/Language.h"

namespace lw {

LW_REGISTER_COMPONENT(AchievementToast);

namespace {
constexpr float PANEL_WIDTH = 820;
constexpr float PANEL_HEIGHT = 150;
constexpr float MARGIN = 36;
} // namespace

void AchievementToast::Start() {
    Build();
    if (GameContext* context = GameContext::Current()) {
        // May stay null, as it does without a context; Update then skips polling, and toasts come
        // through Show alone.
        _service = context->injector.TryGet<LocalGameService>();
    }
}

void AchievementToast::Build() {
    Engine& engine = Engine::Get();
    Object& panel = engine.CreateObject("AchievementToastPanel", &GetTransform(), GetObject().GetScene());
    _panel = &panel.AddComponent<RectTransform>();
    _panel->anchorMin = {0.5f, 0};
    _panel->anchorMax = {0.5f, 0};
    _panel->pivot = {0.5f, 0};
    _panel->sizeDelta = {PANEL_WIDTH, PANEL_HEIGHT};
    _group = &panel.AddComponent<CanvasGroup>();
    _group->alpha = 0;
    // The panel only informs: with raycasts off here and on its images, it does not swallow clicks
    // meant for the interface behind it.
    _group->interactable = false;
    _group->blocksRaycasts = false;
    Image& back = panel.AddComponent<Image>();
    back.SetSprite("ui/panel");
    back.type = ImageType::Sliced;
    back.raycastTarget = false;

    Object& icon = engine.CreateObject("Icon", &panel.GetTransform(), GetObject().GetScene());
    auto& iconRect = icon.AddComponent<RectTransform>();
    iconRect.anchorMin = iconRect.anchorMax = {0, 0.5f};
    iconRect.pivot = {0, 0.5f};
    iconRect.anchoredPosition = {28, 0};
    iconRect.sizeDelta = {104, 104};
    _icon = &icon.AddComponent<Image>();
    _icon->preserveAspect = true;
    _icon->raycastTarget = false;

    Object& name = engine.CreateObject("Name", &panel.GetTransform(), GetObject().GetScene());
    auto& nameRect = name.AddComponent<RectTransform>();
    nameRect.anchorMin = {0, 0};
    nameRect.anchorMax = {1, 1};
    nameRect.anchoredPosition = {76, 0};
    // The anchors stretch over the panel, so these are differences from its size: 820 - 200 = 620
    // wide and 150 - 40 = 110 high, leaving room for the icon, which ends at 28 + 104 = 132.
    nameRect.sizeDelta = {-200, -40};
    _name = &name.AddComponent<Text>();
    _name->fontSize = 52;
    _name->fontStyle = FontStyle::Bold;
    _name->alignment = TextAnchor::MiddleLeft;
    _name->wrap = true;
    _name->color = {1.0f, 0.95f, 0.82f, 1};
    panel.SetActive(false);
}

void AchievementToast::Show(const std::string& serviceId) {
    // Zero already counts as busy, so of three ids arriving in one frame the first starts and the
    // other two wait in order.
    if (_elapsed >= 0) {
        _waiting.push_back(serviceId);
        return;
    }
    Begin(serviceId);
}

bool AchievementToast::Visible() const { return _elapsed >= 0; }

void AchievementToast::Begin(const std::string& serviceId) {
    if (!_panel) Build();
    const ConfigService* config = nullptr;
    if (GameContext* context = GameContext::Current()) config = context->injector.TryGet<ConfigService>();
    // An id that is not in the catalogue gives null; the toast then shows the raw id with a star.
    const AchievementEntry* entry = FindAchievementByServiceId(serviceId, config);
    _shownName = entry ? Language::Instance().GetText(std::string(entry->configId) + ".name") : serviceId;
    _name->text = _shownName;
    _name->language = Language::Instance().currentLanguage;
    _icon->SetSprite(entry ? entry->icon : "ui/star");
    // Before sign-in the service has not been told where its popups go and shows them at the top.
    const bool bottom = !_service || _service->PopupPosition() == GameServicePopupPosition::Bottom;
    // Anchor and pivot sit on the same screen edge, so Update can use one offset for both and just
    // flip its sign.
    _panel->anchorMin = _panel->anchorMax = {0.5f, bottom ? 0.0f : 1.0f};
    _panel->pivot = {0.5f, bottom ? 0.0f : 1.0f};
    _panel->GetObject().SetActive(true);
    _elapsed = 0;
}

void AchievementToast::Update() {
    // The service lives as long as the context, which outlives the persistent interface.
    if (_service)
        for (const std::string& id : _service->TakePendingPopups()) Show(id);
    if (_elapsed < 0) return;
    _elapsed += Time::UnscaledDeltaTime();
    // 3.0 + 2 * 0.35 = 3.7 seconds in all: shown rises to 1 by 0.35, holds until 3.35 and falls to
    // 0 at 3.7. The max keeps a late frame from going negative.
    const float total = SHOW_DURATION + 2 * SLIDE_DURATION;
    float shown = 1;
    if (_elapsed < SLIDE_DURATION)
        shown = _elapsed / SLIDE_DURATION;
    else if (_elapsed > total - SLIDE_DURATION)
        shown = std::max(0.0f, (total - _elapsed) / SLIDE_DURATION);
    // Fast at first and slow near full view: halfway through the slide, 0.5 becomes 0.75.
    const float eased = 1 - (1 - shown) * (1 - shown);
    // Read back from the pivot that Begin set, so a toast keeps its edge even if the service's
    // popup position changes while it is up.
    const bool bottom = _panel->pivot.y < 0.5f;
    // Runs from -150, with the panel just outside the edge, to 186 - 150 = 36, the margin.
    const float offset = (PANEL_HEIGHT + MARGIN) * eased - PANEL_HEIGHT;
    _panel->anchoredPosition = {0, bottom ? offset : -offset};
    _group->alpha = eased;
    if (_elapsed >= total) {
        // The reset comes before Begin, which sets the clock and name afresh; done afterwards it
        // would wipe the new toast.
        _elapsed = -1;
        _shownName.clear();
        _panel->GetObject().SetActive(false);
        if (!_waiting.empty()) {
            // Copied before pop_front, which destroys the queued string; a reference would dangle
            // inside Begin.
            std::string next = _waiting.front();
            _waiting.pop_front();
            Begin(next);
        }
    }
}

} // namespace lw
