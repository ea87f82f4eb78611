/*
 * Builds the achievements list in code as a grid of two columns and fades the screen in and out.
 * Build creates the rows once and remembers them in _rows; SetEarned later changes just their tint
 * and star, so it does nothing before Build. Show and Hide go through the fader in content when
 * there is one, and the base class's Show or Hide then runs from the fade's callback. Without a
 * fader it runs at once.
 */
#include "game/ui/AchievementsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/state/TextIDHelper.h"

namespace lw {

LW_REGISTER_COMPONENT(AchievementsView);

namespace {
constexpr int COLUMNS = 2;
constexpr float ROW_HEIGHT = 128;
constexpr float ROW_GAP = 12;
constexpr float ICON_SIZE = 108;
} // namespace

void AchievementsView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("list", list);
    r.Field("closeButton", closeButton);
}

void AchievementsView::Awake() {
    // Switched off so that nothing is visible until Show turns it on.
    if (content) content->GetObject().SetActive(false);
    UIScreenView::Awake();
}

void AchievementsView::Start() {
    // The assignment in the condition is intended: _close remembers the button subscribed to, and
    // OnDestroy unsubscribes from that one. With no button it stays null and both steps are
    // skipped.
    if ((_close = closeButton.Get())) _closeClick = _close->onClick.Subscribe([this] { onClose.Raise(); });
}

void AchievementsView::OnDestroy() {
    if (_close) _close->onClick.Unsubscribe(_closeClick);
    _close = nullptr;
    UIScreenView::OnDestroy();
}

void AchievementsView::Build(const std::vector<std::string>& serviceIds, const std::vector<std::string>& configIds,
                             const std::vector<std::string>& icons) {
    Object* parent = list.Get();
    // A second call keeps the existing rows, so the list cannot double.
    if (!parent || !_rows.empty()) return;
    Engine& engine = Engine::Get();
    Scene* scene = parent->GetScene();
    const int rows = static_cast<int>((serviceIds.size() + COLUMNS - 1) / COLUMNS);
    // Runs over serviceIds and uses the same index in the other two lists, which must be at least
    // as long.
    for (size_t i = 0; i < serviceIds.size(); ++i) {
        const int column = static_cast<int>(i) % COLUMNS, line = static_cast<int>(i) / COLUMNS;
        Object& row = engine.CreateObject("Achievement_" + serviceIds[i], &parent->GetTransform(), scene);
        auto& rect = row.AddComponent<RectTransform>();
        // Two columns, rows from the top, each cell a fixed height so the medals line up.
        rect.anchorMin = {column * 0.5f, 1};
        rect.anchorMax = {column * 0.5f + 0.5f, 1};
        rect.pivot = {0.5f, 1};
        // Relative to half the list's width: each cell is 12 narrower and, with its pivot in the
        // middle, leaves 6 free on either side.
        rect.sizeDelta = {-ROW_GAP, ROW_HEIGHT};
        rect.anchoredPosition = {0, -line * (ROW_HEIGHT + ROW_GAP)};
        (void)rows;

        Object& icon = engine.CreateObject("Icon", &row.GetTransform(), scene);
        auto& iconRect = icon.AddComponent<RectTransform>();
        iconRect.anchorMin = iconRect.anchorMax = {0, 0.5f};
        iconRect.pivot = {0, 0.5f};
        iconRect.anchoredPosition = {10, 0};
        iconRect.sizeDelta = {ICON_SIZE, ICON_SIZE};
        auto& iconImage = icon.AddComponent<Image>();
        iconImage.SetSprite(icons[i]);
        iconImage.preserveAspect = true;
        iconImage.raycastTarget = false;

        // Places one line of text, measured from the top of the row. It starts at 108 + 30 = 138,
        // right of the icon, and keeps 70 free at the right for the star, which is 60 wide and 10
        // from the edge.
        auto label = [&](const char* name, const std::string& textId, float top, float height, float size,
                         FontStyle style, Color color) {
            Object& o = engine.CreateObject(name, &row.GetTransform(), scene);
            auto& r = o.AddComponent<RectTransform>();
            r.anchorMin = {0, 1};
            r.anchorMax = {1, 1};
            r.pivot = {0, 1};
            r.anchoredPosition = {ICON_SIZE + 30, -top};
            r.sizeDelta = {-(ICON_SIZE + 30 + 70), height};
            auto& t = o.AddComponent<Text>();
            t.fontSize = size;
            t.fontStyle = style;
            t.alignment = TextAnchor::MiddleLeft;
            t.color = color;
            o.AddComponent<TextIDHelper>().textID = textId;
        };
        // The two labels stack without overlap: the name covers 8 to 64 and the description 64 to
        // 124, inside the row height of 128.
        label("Name", configIds[i] + ".name", 8, 56, 42, FontStyle::Bold, {1.0f, 0.95f, 0.82f, 1});
        label("Description", configIds[i] + ".desc", 64, 60, 27, FontStyle::Normal, {0.78f, 0.84f, 0.95f, 1});

        Object& done = engine.CreateObject("Done", &row.GetTransform(), scene);
        auto& doneRect = done.AddComponent<RectTransform>();
        doneRect.anchorMin = doneRect.anchorMax = {1, 0.5f};
        doneRect.pivot = {1, 0.5f};
        doneRect.anchoredPosition = {-10, 0};
        doneRect.sizeDelta = {60, 60};
        auto& mark = done.AddComponent<Image>();
        mark.SetSprite("ui/star");
        mark.preserveAspect = true;
        mark.raycastTarget = false;
        // Hidden to match the false in the row record below; SetEarned switches it on.
        done.SetActive(false);

        _rows.push_back({serviceIds[i], &row, &iconImage, &done, false});
    }
}

void AchievementsView::SetEarned(const std::string& serviceId, bool earned) {
    // Goes through the whole list without stopping at a match; an unknown id changes nothing.
    for (Row& row : _rows) {
        if (row.serviceId != serviceId) continue;
        row.earned = earned;
        // Not yet earned: a shadow of its medal, so a child sees there is more to find.
        if (row.icon) row.icon->color = earned ? Color{1, 1, 1, 1} : Color{0.35f, 0.38f, 0.48f, 0.7f};
        if (row.doneMark) row.doneMark->SetActive(earned);
    }
}

void AchievementsView::Show() {
    FadeableCanvasGroup* fader = content.Get();
    if (!fader) {
        UIScreenView::Show();
        return;
    }
    // Made transparent before it is switched on, otherwise it could appear at its old alpha before
    // the fade begins.
    fader->SetAlpha(0);
    fader->GetObject().SetActive(true);
    // The base Show and the focus on the close button wait for the fade's callback.
    fader->FadeIn([this] {
        UIScreenView::Show();
        if (closeButton) Engine::Get().System<UISystem>().SetFocus(closeButton.Get());
    });
}

void AchievementsView::Hide() {
    FadeableCanvasGroup* fader = content.Get();
    if (!fader) {
        UIScreenView::Hide();
        return;
    }
    // The content is switched off in the callback and not right away, because an inactive object
    // would vanish without a visible fade.
    fader->FadeOut([this, fader] {
        fader->GetObject().SetActive(false);
        UIScreenView::Hide();
    });
}

} // namespace lw
