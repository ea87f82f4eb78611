/*
 * Shows the state of a level button and turns taps into onClick. Awake prepares the number and the
 * screen button, then View::Awake lets the mediator call Setup, which stores the state that
 * UpdateStates turns into visible parts. ShowUnlock runs later on top of that state: it hides the
 * background, flies the highlight in and fades the background back at the end. Presses from the
 * screen button and from the collider meet in OnTap.
 */
#include "game/ui/WorldmapButtonView.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/gameplay/CameraDrag.h"

namespace lw {

LW_REGISTER_COMPONENT(WorldmapButtonView);

void WorldmapButtonView::Reflect(Reflector& r) {
    r.Field("levelNumber", levelNumber);
    r.Field("numberText", numberText);
    r.Field("background", background);
    r.Field("collectSpotOn", collectSpotOn);
    r.Field("collectSpotOff", collectSpotOff);
    r.Field("unlockAnimation", unlockAnimation);
    r.Field("hideObjectives", hideObjectives);
    r.Field("animationPath", animationPath);
    r.Field("prevButton", prevButton);
    r.Field("highlight", highlight);
    r.Field("button", button);
    r.Field("cameraDrag", cameraDrag);
}

void WorldmapButtonView::Awake() {
    if (numberText) numberText->text = std::to_string(levelNumber);
    // Has to run before View::Awake, or it would hide the marks that Setup has just shown.
    for (Ref<Object>& off : collectSpotOff)
        if (off) off->SetActive(false);
    if (button) _buttonHandle = button->onClick.Subscribe([this] { OnTap(); });
    // The mediator sets the button up when it registers, which happens in View::Awake.
    View::Awake();
}

void WorldmapButtonView::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.Unsubscribe(_buttonHandle);
    View::OnDestroy();
}

void WorldmapButtonView::Setup(bool buttonActive, const UserState::Progress::Level* levelProgress,
                               bool collectablesActive) {
    _buttonActive = buttonActive;
    // The pointer is kept, not copied, so the progress record must stay alive until the next Setup
    // replaces it.
    _levelProgress = levelProgress;
    // The off marks also stay on for collected wisps; UpdateStates just switches the on marks in
    // addition.
    const bool showOff = buttonActive && collectablesActive && !hideObjectives;
    for (Ref<Object>& off : collectSpotOff)
        if (off) off->SetActive(showOff);
    UpdateStates();
}

void WorldmapButtonView::UpdateStates() {
    if (background) background->SetActive(_buttonActive);
    if (unlockAnimation) unlockAnimation->SetActive(_showUnlock);
    // Clears the highlight on each call, so ShowHighlight has to come after Setup; the map waits
    // for the end of the frame for this reason.
    if (highlight) highlight->SetActive(false);
    for (size_t i = 0; i < collectSpotOn.size(); ++i)
        if (collectSpotOn[i]) collectSpotOn[i]->SetActive(IsCollectSpotVisible(static_cast<int>(i)));
    // Locked levels take no focus and no press.
    if (button) button->interactable = _buttonActive;
}

bool WorldmapButtonView::IsCollectSpotVisible(int i) const {
    // Marks fill by count, not by which wisp was found: with two collected, spots 0 and 1 show and
    // spot 2 does not.
    return _buttonActive && _levelProgress && static_cast<int>(_levelProgress->specialWispsCollected.size()) >= i + 1;
}

void WorldmapButtonView::ShowHighlight() {
    if (highlight) highlight->SetActive(true);
}

void WorldmapButtonView::ShowUnlock() {
    Log::Info("SHOWUNLOCK");
    if (background) background->SetActive(false);
    if (highlight) highlight->SetActive(true);
    TweenPath* path = animationPath.Get();
    if (!path || !highlight) return;
    // A copy, so the jitter does not change the authored path and each flight differs a little.
    std::vector<Vec3> points = path->waypoints;
    for (Vec3& p : points) {
        p.x += Random::Range(-FLIGHT_JITTER, FLIGHT_JITTER);
        p.y += Random::Range(-FLIGHT_JITTER, FLIGHT_JITTER);
    }
    const Vec3 here = GetTransform().Position();
    // The end points are set after the jitter, so the flight lands exactly on this button. With a
    // single point, front and back are the same element and the later write wins: start and end
    // are both here.
    if (points.empty()) points.push_back(here);
    if (prevButton) points.front() = prevButton->GetTransform().Position();
    points.back() = here;
    Transform& flyer = highlight->GetTransform();
    flyer.SetPosition(points.front());
    // The flight starts where the highlight stands, so the first point is not visited twice.
    std::vector<Vec3> ahead(points.begin() + 1, points.end());
    if (ahead.empty()) ahead.push_back(here);
    _flight = Tweens::Path(flyer, ahead, FLIGHT_DURATION, 10)
                  .SetEase(Ease::InOutSine)
                  .SetDelay(FLIGHT_DELAY)
                  .OnComplete([this] {
                      // Remembered so that a later UpdateStates keeps the unlock animation on.
                      _showUnlock = true;
                      if (unlockAnimation) unlockAnimation->SetActive(true);
                      if (!background) return;
                      background->SetActive(true);
                      if (auto* sprite = background->GetComponent<SpriteRenderer>()) {
                          // Starts transparent, so the fade runs from 0 to 1; a background without
                          // a sprite simply appears.
                          sprite->color.a = 0;
                          Tweens::Fade(*sprite, 1.0f, BACKGROUND_FADE_DURATION);
                      }
                  });
}

void WorldmapButtonView::OnPointerClick(const PointerEventData&) {
    OnTap();
}

void WorldmapButtonView::OnTap() {
    if (cameraDrag && cameraDrag->WasDragged()) return;
    Log::Info("[WorldmapButtonView::OnTap] levelNumber={0} active={1}", levelNumber, _buttonActive);
    if (!_buttonActive) return;
    // A small squash, so the press is seen as well as heard.
    Transform& t = GetTransform();
    const Vec3 scale = t.LocalScale();
    // Two yoyo loops go down to 85% and back to the starting scale, 0.16 seconds in all.
    Tweens::Scale(t, scale * 0.85f, 0.08f).SetLoops(2, LoopType::Yoyo);
    onClick.Raise(levelNumber);
}

} // namespace lw
