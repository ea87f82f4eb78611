#pragma once
// The test level played through the real application: booted to the home screen, loaded with LOAD_LEVEL
// behind the cover, failed and reloaded by the level-flow commands. Helpers fly the guide, teleport it next to
// a wisp, run the light out and count the events on the bus.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ServiceInterfaces.h"
#include "game/gameplay/CollectableWisp.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelView.h"
#include "game/gameplay/SwarmView.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"
#include "game/ui/UITransitionMediator.h"
#include "game/ui/UITransitionView.h"
#include "game/world/LightController.h"
#include "tests/game/AppFixture.h"

namespace lw::test {

class AchievementRecorder final : public IAchievementsService {
public:
    void Setup() override {}
    void LogIn(std::function<void(bool)> done) override { done(false); }
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    std::vector<std::string> unlocked;
};

class LevelSceneFixture : public AppFixture {
protected:
    static constexpr double STEP = 0.02; // one frame = one fixed step

    void SetUp() override {
        AppFixture::SetUp();
        BootToHome();
        achievements = std::make_shared<AchievementRecorder>();
        Context().injector.BindValue<IAchievementsService>(achievements);
        for (EventId id :
             {EventId::START_LEVEL, EventId::UI_TRANSITION_HIDE, EventId::LEVEL_STARTED, EventId::LEVEL_FAILED,
              EventId::STOP_LEVEL, EventId::SAVE_USER_STATE, EventId::LEVEL_PROGRESS_UPDATED, EventId::LEVEL_FADE_OUT,
              EventId::LEVEL_FADE_OUT_CANCEL, EventId::TRACK_FUNNEL_STEP})
            Context().AddListener(id, [this, id](const GameEvent& e) {
                events.push_back(id);
                if (auto* f = e.Data<FunnelStep>()) funnel.push_back(f->name + "/" + std::to_string(f->number));
                if (auto* s = e.Data<float>()) fadeOutSeconds.push_back(*s);
            });
        LevelConfig level;
        level.id = "w01_01";
        level.path = "TestLevel";
        level.next = "w01_02";
        level.world = 1;
        level.index = 0;
        Get<UserState>().currentLevel = level;
    }

    /// LOAD_LEVEL, then frames until the level is up and the cover is gone.
    void LoadTestLevel(const std::string& scene = "TestLevel") {
        Context().Dispatch(EventId::LOAD_LEVEL);
        WaitForLevel(scene);
    }
    void WaitForLevel(const std::string& scene = "TestLevel") {
        ASSERT_TRUE(RunUntil([&] {
            auto* view = engine->FindObjectOfType<UITransitionView>(true);
            auto* cover = view ? static_cast<UITransitionMediator*>(Context().MediatorOf(*view)) : nullptr;
            return LoadedNames().back() == scene && cover &&
                   cover->state() == UITransitionMediator::State::Hidden &&
                   engine->FindObjectOfType<LevelView>() != nullptr;
        })) << Joined();
        Frames(1, STEP);
        Find();
    }
    void Find() {
        level = engine->FindObjectOfType<LevelView>();
        guide = engine->FindObjectOfType<GuideView>();
        swarm = engine->FindObjectOfType<SwarmView>();
        light = engine->FindObjectOfType<LightController>();
        ASSERT_TRUE(level && guide && swarm && light);
    }
    /// Presses once the start trigger is armed (0.5 s after the level started).
    void StartByTouch() {
        ASSERT_TRUE(RunUntil([&] { return level->WaitsForTouch(); }, 120));
        Input::InjectPointer(true, {50, 50});
        Frames(1, STEP);
        Input::InjectPointer(false, {50, 50});
        Frames(1, STEP);
        ASSERT_TRUE(guide->Started);
    }
    CollectableWisp* Collectable(const std::string& id) {
        for (CollectableWisp* w : engine->FindObjectsOfType<CollectableWisp>())
            if (w->id == id) return w;
        return nullptr;
    }
    /// Holds the guide still (off the simulation) at a point.
    void PlaceGuide(Vec3 at) {
        guide->Pause = true;
        guide->Body()->SetSimulated(false);
        guide->Body()->SetVelocity({0, 0});
        guide->GetTransform().SetPosition(at);
    }
    /// Places the guide 3.5 units from the wisp and runs steps until it has been gathered.
    void CollectByTeleport(const std::string& id) {
        CollectableWisp* w = Collectable(id);
        ASSERT_NE(w, nullptr) << id;
        Object& o = w->GetObject();
        PlaceGuide(o.GetTransform().Position() + Vec3{-3.5f, 0, 0});
        for (int i = 0; i < 100 && Collectable(id); ++i)
            Frames(1, STEP);
        ASSERT_EQ(Collectable(id), nullptr) << id << " was not gathered";
    }
    /// Empties the reserve and runs until the level has been reloaded.
    void FailAndReload() {
        const int failures = Count(EventId::LEVEL_FAILED);
        light->RemoveLightValue(10);
        Frames(2, STEP);
        ASSERT_EQ(Count(EventId::LEVEL_FAILED), failures + 1);
        // The old scene goes behind the cover; wait for the fresh copy.
        const uint64_t old = level->GetObject().InstanceId();
        ASSERT_TRUE(RunUntil([&] {
            auto* v = engine->FindObjectOfType<LevelView>();
            return v && v->GetObject().InstanceId() != old;
        }));
        WaitForLevel();
    }
    int Count(EventId id) const { return static_cast<int>(std::count(events.begin(), events.end(), id)); }
    void Frames(int n, double dt = STEP) { EngineFixture::Frames(n, dt); }

    std::shared_ptr<AchievementRecorder> achievements;
    std::vector<EventId> events;
    std::vector<std::string> funnel;
    std::vector<float> fadeOutSeconds;
    LevelView* level = nullptr;
    GuideView* guide = nullptr;
    SwarmView* swarm = nullptr;
    LightController* light = nullptr;
};

} // namespace lw::test
