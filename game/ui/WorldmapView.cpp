/*
 * Collects the scene's level buttons, sorts them by x and uses that order for the first focus and
 * the star reveal. Init places the camera at once and starts HighlightStep, which waits until the
 * buttons are set up before it highlights, focuses and, if asked, raises onAutoplay. Later focus
 * changes update the title and scroll the camera through BringIntoView. Home presses and autoplay
 * leave as events, and the mediator calls back to switch scenes or block input.
 */
#include "game/ui/WorldmapView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameContext.h"
#include "game/flow/SceneNames.h"
#include "game/flow/SceneSwitch.h"
#include "game/gameplay/CameraDrag.h"
#include "game/state/Language.h"
#include "game/ui/StarUnlockController.h"
#include "game/ui/WorldmapButtonView.h"

namespace lw {

LW_REGISTER_COMPONENT(WorldmapView);

void WorldmapView::Reflect(Reflector& r) {
    r.Field("worldPositions", worldPositions);
    r.Field("mainCamera", mainCamera);
    r.Field("cameraDrag", cameraDrag);
    r.Field("starUnlockController", starUnlockController);
    r.Field("homeButton", homeButton);
    r.Field("levelTitle", levelTitle);
}

void WorldmapView::ShowTitle(const std::string& levelId) {
    // Stored before the check for a title element, so a change of language can build the same
    // title again.
    _titleLevelId = levelId;
    Text* title = levelTitle.Get();
    if (!title) return;
    const Language& language = Language::Instance();
    const std::string key = "level.title." + levelId;
    // A level without a translated title shows an empty line rather than the key.
    title->text = levelId.empty() || !language.HasText(key) ? std::string() : language.GetText(key);
    title->language = language.GetCurrent();
}

void WorldmapView::Awake() {
    if (homeButton) _homeHandle = homeButton->onClick.Subscribe([this] { OnHome(); });
    // Keys and the d-pad may move the focus to a level beyond the screen's edge: the map scrolls to its world.
    _focusHandle = Engine::Get().System<UISystem>().onFocusChanged.Subscribe([this](Selectable* focused) {
        for (WorldmapButtonView* b : _worldmapButtons) {
            // The null check matters: a level button without a screen element would otherwise
            // match a cleared focus. Focus on other elements matches no level button and changes
            // nothing here.
            if (!focused || b->button.Get() != focused) continue;
            if (b->levelId) ShowTitle(*b->levelId);
            // The first focus leaves the camera where the map was opened (the world of the level to play next).
            if (!_placingFirstFocus) BringIntoView(*b);
        }
    });
    _languageHandle = Language::OnLanguageChanged.Subscribe([this] { ShowTitle(_titleLevelId); });
    View::Awake();
}

void WorldmapView::OnDestroy() {
    if (Button* b = homeButton.Get()) b->onClick.Unsubscribe(_homeHandle);
    // FindSystem copes with a UI system that is already gone when the scene is torn down.
    if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->onFocusChanged.Unsubscribe(_focusHandle);
    Language::OnLanguageChanged.Unsubscribe(_languageHandle);
    View::OnDestroy();
}

void WorldmapView::OnHome() {
    onHome.Raise();
}

void WorldmapView::Init(const std::string& lastLevelId, bool autoPlay, int world) {
    _lastLevelId = lastLevelId;
    _autoPlay = autoPlay;
    _worldmapButtons.clear();
    // Buttons of other loaded scenes are left out, so the list holds this map's levels alone.
    for (WorldmapButtonView* b : Engine::Get().FindObjectsOfType<WorldmapButtonView>(true))
        if (b->GetObject().GetScene() == GetObject().GetScene()) _worldmapButtons.push_back(b);
    // InitialFocus and AnimateUnlock rely on this order to know which button comes before another;
    // buttons with equal x keep the order they were found in.
    std::stable_sort(_worldmapButtons.begin(), _worldmapButtons.end(),
                     [](WorldmapButtonView* a, WorldmapButtonView* b) {
                         return a->GetTransform().Position().x < b->GetTransform().Position().x;
                     });
    StartRoutine(HighlightStep());
    // Runs before HighlightStep resumes, which takes the camera's x at that time as the middle of
    // the world.
    SetCameraPositionX(world);
}

Routine WorldmapView::HighlightStep() {
    // Every button is set up by its own mediator during this frame.
    co_await WaitEndOfFrame();
    if (WorldmapButtonView* b = FindButton(_lastLevelId)) b->ShowHighlight();
    ShowTitle(_lastLevelId);
    // Keyboard and gamepad players start on the level to play next.
    if (Button* focus = InitialFocus()) {
        // The flag is up just during SetFocus, so the listener in Awake sets the title but does
        // not scroll. This counts on the focus event arriving inside the call.
        _placingFirstFocus = true;
        Engine::Get().System<UISystem>().SetFocus(focus);
        _placingFirstFocus = false;
        // On a screen narrower than a world the map opens at the end of its world that shows that level.
        CameraDrag* drag = cameraDrag.Get();
        Camera* camera = mainCamera.Get();
        const float reach = drag ? drag->StandReach() : 0;
        for (WorldmapButtonView* b : _worldmapButtons) {
            if (reach <= 0 || !camera || b->button.Get() != focus) continue;
            Transform& t = camera->GetTransform();
            Vec3 p = t.Position();
            // With the camera at 10 and a reach of 3, a button at 15 puts the camera at 13, and
            // one at 11 puts it at 11.
            p.x = std::clamp(b->GetTransform().Position().x, p.x - reach, p.x + reach);
            t.SetPosition(p);
        }
    }
    if (!_autoPlay) co_return;
    // The mediator ignores the event if the map is already being left when the wait ends.
    co_await WaitSeconds(AUTOPLAY_DELAY);
    onAutoplay.Raise();
}

WorldmapButtonView* WorldmapView::FindButton(const std::string& levelId) const {
    // Buttons without a configured level have no levelId and are passed over.
    for (WorldmapButtonView* b : _worldmapButtons)
        if (b->levelId && *b->levelId == levelId) return b;
    return nullptr;
}

Button* WorldmapView::InitialFocus() const {
    // The furthest level's button, or the last playable one before it (a level started but never unlocked
    // takes no focus); the first button when nothing was reached yet.
    WorldmapButtonView* focus = _worldmapButtons.empty() ? nullptr : _worldmapButtons.front();
    for (WorldmapButtonView* b : _worldmapButtons) {
        // Checked before the break, so the furthest level itself counts when playable. With A and
        // B playable and C furthest but locked, the focus stays on B.
        if (b->IsButtonActive()) focus = b;
        if (b->levelId && *b->levelId == _lastLevelId) break;
    }
    return focus ? focus->button.Get() : nullptr;
}

void WorldmapView::BringIntoView(const WorldmapButtonView& button) {
    Camera* camera = mainCamera.Get();
    if (!camera || worldPositions.empty()) return;
    const Vec3 p = button.GetTransform().Position();
    // Half the width tested, growing with the button's scale: at scale 2 a button at x 10 is
    // tested from 8.2 to 11.8.
    const float radius = 0.9f * button.GetTransform().LossyScale().x;
    const Vec3 left = camera->WorldToViewportPoint(p - Vec3{radius, 0, 0});
    const Vec3 right = camera->WorldToViewportPoint(p + Vec3{radius, 0, 0});
    // Viewport x runs from 0 at the left edge to 1 at the right, so a button wholly between them
    // needs no scroll.
    if (left.x >= 0 && right.x <= 1) return;
    float standX = p.x, best = 1e30f;
    for (const Ref<Object>& stand : worldPositions) {
        if (!stand) continue;
        const float x = stand->GetTransform().Position().x;
        // The nearest stand wins: for a button at 12, stands at 0 and 20 are 12 and 8 away, so 20
        // is taken. On a tie the earlier stand stays.
        if (std::fabs(x - p.x) < best) {
            best = std::fabs(x - p.x);
            standX = x;
        }
    }
    // A screen narrower than a world shows the end of it where the button is.
    if (CameraDrag* drag = cameraDrag.Get()) {
        // A scroll still running from the drag would pull against this one.
        drag->ClearTween();
        const float reach = drag->StandReach();
        // With the stand at 20 and a reach of 5, a button at 12 gives 15; a reach of 0 gives the
        // stand itself.
        standX = std::clamp(p.x, standX - reach, standX + reach);
    }
    Transform& t = camera->GetTransform();
    // Quick focus moves would otherwise leave several tweens moving the same camera.
    Tweens::Kill(&t);
    Tweens::MoveX(t, standX, FOCUS_SCROLL_DURATION).SetEase(Ease::OutQuad);
}

void WorldmapView::SetStars(const std::string& highestLevelId) {
    WorldmapButtonView* b = FindButton(highestLevelId);
    // Without a reached level there is no button to measure from, and the stars stay as they are.
    if (!b || !starUnlockController) return;
    const float x = b->GetTransform().Position().x;
    starUnlockController->SetState(x);
    Log::Info("[WorldmapView::SetStars] Setting up stars with xMax={0}", x);
}

void WorldmapView::AnimateUnlock(const std::string& highestLevelId) {
    float xMin = -100;
    float xMax = -100;
    for (WorldmapButtonView* b : _worldmapButtons) {
        const float x = b->GetTransform().Position().x;
        if (b->levelId && *b->levelId == highestLevelId) {
            xMax = x;
            break;
        }
        // Holds the x of the button before the new level. With buttons at 2, 6 and 9 and the level
        // at 9, the reveal runs from 6 to 9; for the level at 2 it runs from -100 to 2.
        xMin = x;
    }
    Log::Info("[WorlmapView::AnimateUnlock] xMin={0} xMax={1} highestLevelId={2}", xMin, xMax, highestLevelId);
    if (starUnlockController) starUnlockController->AnimateUnlock(xMin, xMax);
}

void WorldmapView::SetCameraDrag(bool isActive) {
    if (CameraDrag* drag = cameraDrag.Get()) drag->SetEnabled(isActive);
}

void WorldmapView::SetCameraPositionX(int world) {
    // Worlds count from 1, so world 2 reads stand 1 of the list. A number outside the list leaves
    // the camera where it is.
    if (world < 1 || world > static_cast<int>(worldPositions.size()) || !mainCamera) return;
    const Ref<Object>& stand = worldPositions[static_cast<size_t>(world - 1)];
    if (!stand) return;
    Transform& t = mainCamera->GetTransform();
    Vec3 p = t.Position();
    p.x = stand->GetTransform().Position().x;
    t.SetPosition(p);
}

void WorldmapView::SwitchToScene(const std::string& sceneName) {
    GameContext* context = GameContext::Current();
    if (!context) return;
    SceneSwitchDef def;
    def.target = sceneName;
    def.unload = SceneNames::Worldmap;
    def.releaseAfterLoad = true;
    SceneSwitch::Run(*context, std::move(def));
}

} // namespace lw

namespace lw {

void WorldmapView::SetButtonsInteractable(bool interactable) {
    // Switching presses back on must not open locked levels, so the button's own state is checked
    // too.
    for (WorldmapButtonView* b : _worldmapButtons)
        if (Button* button = b->button.Get()) button->interactable = interactable && b->IsButtonActive();
    if (Button* home = homeButton.Get()) home->interactable = interactable;
}

} // namespace lw
