/*
 * Keeps the list of wisps that follow the guide and ties it to the light reserve, the sounds and
 * the level's events. Wisps enter through SpawnInitialWisps or CollectWisp, and both go through
 * AddWisp, so a wisp's index in the list is its order of joining. FixedUpdate reads the light to
 * drive the guide's flicker, the low-light notice and the wisps' colours. WispPositions builds one
 * sorted snapshot per physics step, and its slots map list indexes to places in that snapshot.
 * StopWisps sets a flag that FixedUpdate and SubscribeToLight both check.
 */
#include "game/gameplay/SwarmView.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/BlockPool.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/gameplay/CollectableWisp.h"
#include "game/gameplay/EllipseMovementModifier.h"
#include "game/gameplay/FollowGuideModifier.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/ResourceConstants.h"
#include "game/gameplay/ShapeTestModifier.h"
#include "game/gameplay/SpecialWisp.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/gameplay/WaitForGuide.h"
#include "game/world/LightController.h"

namespace lw {

LW_REGISTER_COMPONENT(SwarmView);

void SwarmView::Reflect(Reflector& r) {
    r.Field("guideView", guideView);
    r.Field("lightController", lightController);
    r.Field("gatherSounds", gatherSounds);
    r.Field("gatherSeriesGap", gatherSeriesGap);
    r.Field("specialGatherSound", specialGatherSound);
    r.Field("lightLowSound", lightLowSound);
    r.Field("lightOutSound", lightOutSound);
    r.Field("soundVolume", soundVolume);
}

void SwarmView::OnEnable() {
    SubscribeToLight();
}

// The references are looked up before subscribing, since OnEnable could not subscribe if the scene
// named no light controller. When OnEnable did subscribe, the second call returns at once.
void SwarmView::Start() {
    FindMissingReferences();
    SubscribeToLight();
}

void SwarmView::FindMissingReferences() {
    if (!guideView) guideView = Engine::Get().FindObjectOfType<lw::GuideView>();
    if (!lightController) lightController = Engine::Get().FindObjectOfType<lw::LightController>();
}

// Called from both OnEnable and Start; _subscribed keeps the handler from being added twice. With
// no light controller the flag stays false, so a later call can still succeed.
void SwarmView::SubscribeToLight() {
    if (_subscribed || _stopped) return;
    if (lw::LightController* light = lightController.Get()) {
        // The handler captures this, so OnDisable has to remove it by the stored handle.
        // _lightOutHeard silences only the sound: the event is passed on each time the controller
        // raises it.
        _ranOutHandle = light->onLightRanOut.Subscribe([this] {
            // Raised every frame while the light is empty; heard once until a wisp brings light back.
            if (!_lightOutHeard) AudioShared<AudioService>().PlayClip(lightOutSound, soundVolume);
            _lightOutHeard = true;
            onLightRanOut.Raise();
        });
        _subscribed = true;
    }
}

// The flag is cleared even when the controller is already gone, so that enabling the swarm again
// subscribes afresh.
void SwarmView::OnDisable() {
    if (!_subscribed) return;
    if (lw::LightController* light = lightController.Get()) light->onLightRanOut.Unsubscribe(_ranOutHandle);
    _subscribed = false;
}

void SwarmView::FixedUpdate() {
    if (_stopped) return;
    lw::LightController* light = lightController.Get();
    if (!light) return;
    const float v = light->lightValue();
    const float k = light->lightDeduction;
    // Both times are in seconds, taking lightDeduction as light lost per second. With k = 0.02 a
    // full light lasts 50 s; at v = 0.2 there are 10 s left, under the flicker limit of 12.5 s but
    // above the low limit of 7.5 s.
    const float fullTime = 1.0f / k;
    const float remaining = v / k;
    if (lw::GuideView* guide = guideView.Get())
        guide->shouldFlicker = remaining < lightTimeFractionFlickering * fullTime;
    // Fires once and then disarms itself; CollectWisp arms it again. If a gathered wisp brings too
    // little light to climb over the limit, the next step reports low light again.
    if (_shouldNotifyLow && remaining < lightTimeFractionLow * fullTime) {
        onLightLow.Raise(remaining);
        AudioShared<AudioService>().PlayClip(lightLowSound, soundVolume);
        _shouldNotifyLow = false;
    }
    // Runs parallel to wisps by index and only grows here. Entries left over from a longer list do
    // no harm, as the check below compares each one with the object now at that index.
    if (_swarmWisps.size() < wisps.size()) _swarmWisps.resize(wisps.size());
    for (size_t i = 0; i < wisps.size(); ++i) {
        Object* o = wisps[i].Get();
        if (!o) continue;
        SwarmWisp* swarmWisp = _swarmWisps[i].Get();
        // The component is looked up again only when the remembered one is gone, about to be
        // destroyed or sitting on another object, which spares a GetComponent per wisp in every
        // step.
        if (!swarmWisp || swarmWisp->IsPendingDestroy() || &swarmWisp->GetObject() != o) {
            swarmWisp = o->GetComponent<SwarmWisp>();
            _swarmWisps[i] = swarmWisp ? swarmWisp->WeakAs<SwarmWisp>() : WeakPtr<SwarmWisp>{};
        }
        if (swarmWisp) swarmWisp->UpdateColor(v);
    }
}

void SwarmView::SpawnInitialWisps(int count) {
    wisps.clear();
    FindMissingReferences();
    lw::GuideView* guide = guideView.Get();
    if (!guide) {
        Log::Error("[SwarmView::SpawnInitialWisps] No guide to spawn the swarm around");
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Vec3 g = guide->GetTransform().Position();
        const auto [ux, uy] = Random::InsideUnitCircle();
        // A unit-circle point of (0.6, -0.8) with the guide at (2, 1) gives (2.3, 0.6). The depth
        // is the swarm's own, not the guide's.
        const Vec3 at{g.x + ux * _spawnRadius, g.y + uy * _spawnRadius, GetTransform().Position().z};
        // Made in the swarm's scene, under the swarm; AddWisp then keeps it there.
        Object* o = Engine::Get().Instantiate(ResourceConstants::Wisp, &GetTransform());
        if (!o) {
            Log::Error("[SwarmView::SpawnInitialWisps] Could not instantiate {0}", ResourceConstants::Wisp);
            return;
        }
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetRotation({0, 0, 0});
        AddWisp(*o);
    }
    // Comes after the loop so that wisps.size() already counts the new wisps; count is passed as
    // those whose Start is still to run.
    ReserveForWisps(static_cast<size_t>(count));
}

// The lists need room for members plus waiting wisps, while the pooled parts are counted for
// waiting plus notStarted, because members that have already started own theirs.
void SwarmView::ReserveForWisps(size_t notStarted) {
    const size_t waiting = Engine::Get().FindObjectsOfType<CollectableWisp>().size();
    const size_t total = wisps.size() + waiting;
    wisps.reserve(total);
    _swarmWisps.reserve(total);
    _positions.reserve(total);
    _slots.reserve(total);
    _sortScratch.reserve(total);
    _order.reserve(total);
    _seen.reserve(total);
    _spacing.pushes.reserve(total);
    // Each wisp that wakes gets a steering component with a waiting modifier and two handlers; joining adds its
    // swarm part, two more modifiers and handlers. Their lists hold one to four entries.
    using Handler = std::function<void(IPhysicModifier&)>;
    const size_t kit[] = {sizeof(SwarmWisp),
                          sizeof(WispStearingBehaviour),
                          BlockPool::SharedSize<LifeToken>(),
                          BlockPool::SharedSize<LifeToken>(),
                          BlockPool::SharedSize<WaitForGuide>(),
                          BlockPool::SharedSize<FollowGuideModifier>(),
                          BlockPool::SharedSize<EllipseMovementModifier>(),
                          BlockPool::SharedSize<ShapeTestModifier>(),
                          BlockPool::SharedSize<Handler>(),
                          BlockPool::SharedSize<Handler>(),
                          BlockPool::SharedSize<Handler>(),
                          BlockPool::SharedSize<Handler>(),
                          16, 16, 32, 32, 48, 48, 64, 64, 96, 96};
    // Sizes that share a class of the pool add up.
    std::array<size_t, BlockPool::MAX_BLOCK / BlockPool::GRANULE> perClass{};
    // Rounds each size up to its class. If GRANULE were 16, sizes 33 to 48 would all land in class
    // 2 and be reserved as blocks of 48. Sizes above MAX_BLOCK are left out, which also keeps the
    // index inside perClass.
    for (size_t bytes : kit)
        if (bytes > 0 && bytes <= BlockPool::MAX_BLOCK) ++perClass[(bytes - 1) / BlockPool::GRANULE];
    const size_t wispsToCome = waiting + notStarted;
    for (size_t c = 0; c < perClass.size(); ++c)
        if (perClass[c] > 0) BlockPool::Reserve((c + 1) * BlockPool::GRANULE, perClass[c] * wispsToCome);
    Engine::Get().Routines().Reserve(2 * wispsToCome);
    GetTransform().ReserveChildren(GetTransform().Children().size() + wispsToCome);
    // The chimes and calls, read now rather than on the first gather.
    auto& audio = AudioShared<AudioService>();
    for (const std::string& sound : gatherSounds) audio.PreloadClip(sound);
    for (const std::string* sound : {&specialGatherSound, &lightLowSound, &lightOutSound}) audio.PreloadClip(*sound);
}

// Does not check whether the object is already listed, so call it once per object. The wisp's slot
// in _swarmWisps is filled by the next FixedUpdate.
void SwarmView::AddWisp(Object& wisp) {
    wisp.AddComponent<SwarmWisp>();
    wisp.GetTransform().SetParent(&GetTransform(), true);
    wisps.emplace_back(&wisp);
}

// The wisp joins before the event is raised, so listeners already find it in wisps. Without a
// light controller only the recharge is skipped.
void SwarmView::CollectWisp(CollectableWisp& collectable) {
    if (lw::LightController* light = lightController.Get()) {
        if (collectable.superCharge)
            light->AddLightValue(collectable.LightRecharge, collectable.superChargeLimit);
        else
            light->AddLightValue(collectable.LightRecharge);
    }
    AddWisp(collectable.GetObject());
    PlayGatherSound(GetWispType(collectable));
    onCollectWisp.Raise(GetWispType(collectable), collectable.id);
    _shouldNotifyLow = true;
    _lightOutHeard = false;
}

// The span views _positions, so it must not be kept past the next rebuild. A wisp that joins after
// this step's build is missing until the next one, and PositionSlot gives -1 for it.
std::span<const Vec2> SwarmView::WispPositions() {
    const double t = Time::FixedTime();
    const uint64_t frame = Time::FrameCount();
    // A list longer than wisps means the swarm was emptied since the build, so the snapshot is
    // redone even within the same step.
    if (t != _positionsTime || frame != _positionsFrame || _positions.size() > wisps.size()) {
        _positionsTime = t;
        _positionsFrame = frame;
        ++_positionsBuild;
        // Sorted along x, so each wisp looks only at the neighbours within its reach. A swarm keeps nearly the
        // same order from step to step: starting from the last order (wisps that joined since at the end), an
        // insertion sort has little to move. It is stable, so wisps at the same x keep their last order.
        _sortScratch.clear();
        _seen.assign(wisps.size(), 0);
        // Say wisps 0, 1, 2 are at x = 3, 1, 2, the last order was 1, 0 and wisp 2 has just
        // joined. The scratch list starts as 1, 0, 2; the sort moves wisp 2 past wisp 0, giving
        // _order 1, 2, 0 and _slots 2, 0, 1.
        for (const int i : _order) {
            const size_t index = static_cast<size_t>(i);
            if (index >= wisps.size() || _seen[index]) continue;
            // Marked before the object is looked up, so the loop over newcomers does not try a
            // vanished wisp a second time.
            _seen[index] = 1;
            if (Object* o = wisps[index].Get()) _sortScratch.emplace_back(o->GetTransform().Position().XY(), i);
        }
        for (size_t i = 0; i < wisps.size(); ++i)
            if (!_seen[i])
                if (Object* o = wisps[i].Get()) _sortScratch.emplace_back(o->GetTransform().Position().XY(), static_cast<int>(i));
        for (size_t k = 1; k < _sortScratch.size(); ++k) {
            const std::pair<Vec2, int> moving = _sortScratch[k];
            size_t at = k;
            for (; at > 0 && moving.first.x < _sortScratch[at - 1].first.x; --at) _sortScratch[at] = _sortScratch[at - 1];
            _sortScratch[at] = moving;
        }
        _order.clear();
        for (const auto& entry : _sortScratch) _order.push_back(entry.second);
        _positions.clear();
        // Starts at -1 everywhere, so wisps whose object is gone have no place in the snapshot.
        _slots.assign(wisps.size(), -1);
        for (size_t k = 0; k < _sortScratch.size(); ++k) {
            _positions.push_back(_sortScratch[k].first);
            _slots[static_cast<size_t>(_sortScratch[k].second)] = static_cast<int>(k);
        }
    }
    return _positions;
}

int SwarmView::NextGatherStep() const {
    if (gatherSounds.empty()) return -1;
    // _lastGather starts far in the past, so the first wisp of an attempt begins at step 0.
    const bool inSeries = Time::GameTime() - _lastGather <= gatherSeriesGap;
    if (!inSeries || _gatherStep < 0) return 0;
    // Past the top the little tune starts over.
    return (_gatherStep + 1) % static_cast<int>(gatherSounds.size());
}

// A special wisp with its own sound leaves _gatherStep and _lastGather alone, so it neither
// advances the tune nor extends the time allowed for the next step. If that sound is empty, the
// wisp counts as a step of the tune.
void SwarmView::PlayGatherSound(CollectedWispType type) {
    auto& audio = AudioShared<AudioService>();
    if (type == CollectedWispType::Special && !specialGatherSound.empty()) {
        audio.PlayClip(specialGatherSound, soundVolume);
        return;
    }
    const int step = NextGatherStep();
    if (step < 0) return;
    _gatherStep = step;
    _lastGather = Time::GameTime();
    audio.PlayClip(gatherSounds[static_cast<size_t>(step)], soundVolume);
}

void SwarmView::PrepareCollectWisp(CollectableWisp&) {
    onPrepareToCollectWisp.Raise();
}

SwarmView::CollectedWispType SwarmView::GetWispType(const CollectableWisp& collectable) const {
    return dynamic_cast<const SpecialWisp*>(&collectable) ? CollectedWispType::Special : CollectedWispType::Standard;
}

// _stopped is set before disabling and is not cleared again, so enabling the component later
// neither subscribes nor resumes the per-step work.
void SwarmView::StopWisps() {
    _stopped = true;
    if (lw::LightController* light = lightController.Get()) light->deductLight = false;
    SetEnabled(false);
}

} // namespace lw
