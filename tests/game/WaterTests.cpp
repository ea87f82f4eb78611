// Water surfaces, splashes, the underwater muffling and the water and waterfall zones on the headless engine.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioEffectLowPassFilter.h"
#include "game/audio/StandaloneAudioService.h"
#include "game/gameplay/BackwardMovement.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/StrongWaterfallMovement.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/gameplay/WaterMovement.h"
#include "game/gameplay/WaterfallMovement.h"
#include "game/world/WaterController.h"
#include "game/world/WaterForce.h"
#include "game/world/WaterMesh2D.h"
#include "game/world/WaterTrigger.h"
#include "game/world/WaterfallForce.h"
#include "game/world/WaterfallUVMover.h"
#include "tests/game/HazardTestsFixture.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Runs the water components through fixed frames of 0.02 s and checks their state directly.
// WaterTest supplies a scene and surfaces made of columns. SplashTest joins one surface to a pool
// with a WaterController, so that an entering body sets off a wave, a splash effect and the
// muffling filter. ZoneTest puts a guide where a water and a waterfall zone overlap and swap its
// movement strategy. Where a test needs exact steps it calls the trigger handlers or Simulate by
// hand; two others let physics deliver the contact.
constexpr double STEP = 0.02;

class WaterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
    }
    // Rounds to whole frames: 0.32 s is 16 steps, and a plain cast could cut a quotient just under
    // 16 down to 15.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / STEP)), STEP); }

    /// A surface under a parent of the given horizontal scale (the parent sets the pool's width).
    WaterMesh2D& MakeSurface(float parentScaleX, Vec3 position = {}, bool useZ = false) {
        Object& parent = engine->CreateObject("Water");
        parent.GetTransform().SetPosition(position);
        parent.GetTransform().SetLocalScale({parentScaleX, 1, 1});
        Object& o = engine->CreateObject("Surface", &parent.GetTransform());
        o.AddComponent<MeshFilter>();
        // CreateMesh hands its mesh to the filter added above, so the object needs both. It is not
        // called here: the surface tests call it themselves, and in SplashTest the pool's start
        // does.
        auto& surface = o.AddComponent<WaterMesh2D>();
        surface.useZDirection = useZ;
        return surface;
    }
};

// --- Surface -------------------------------------------------------------------------------------------------

TEST_F(WaterTest, SurfaceSizeFollowsTheParentsScale) {
    struct Case {
        float scale;
        size_t columns;
    };
    // Five columns go to each unit of scale and the fraction is dropped: 1.1 x 5 = 5.5 gives 5. A
    // scale of 0.4 gives 2, the fewest that still form a strip.
    const Case cases[] = {{4, 20}, {0.4f, 2}, {1.1f, 5}, {8, 40}};
    for (const Case& c : cases) {
        WaterMesh2D& surface = MakeSurface(c.scale);
        surface.CreateMesh();
        ASSERT_EQ(surface.columns.size(), c.columns) << "scale " << c.scale;
        ASSERT_NE(surface.mesh, nullptr);
        const Mesh& mesh = *surface.mesh;
        EXPECT_EQ(mesh.name, "ProceduralMesh");
        EXPECT_EQ(surface.GetComponent<MeshFilter>()->SharedMesh(), surface.mesh);
        EXPECT_EQ(mesh.Vertices().size(), 2 * c.columns);
        EXPECT_EQ(mesh.Triangles().size(), 6 * (c.columns - 1));
        EXPECT_FLOAT_EQ(surface.points.front().x, -1);
        EXPECT_FLOAT_EQ(surface.points.back().x, 1);
        for (const auto& column : surface.columns) {
            EXPECT_FLOAT_EQ(column.Height, 1);
            EXPECT_FLOAT_EQ(column.TargetHeight, 1);
            EXPECT_FLOAT_EQ(column.Speed, 0);
        }
    }
}

TEST_F(WaterTest, StripTopologyAndTextureCoordinates) {
    WaterMesh2D& surface = MakeSurface(4);
    surface.CreateMesh();
    const Mesh& mesh = *surface.mesh;
    ASSERT_EQ(mesh.Triangles().size(), 114u);
    // Column pair k gives (b, b+1, b+2) and (b+2, b+1, b+3) with b = 2k.
    const std::vector<uint32_t> firstQuad(mesh.Triangles().begin(), mesh.Triangles().begin() + 6);
    EXPECT_EQ(firstQuad, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    // The last of the 19 quads has k = 18, so b = 36; it starts at index 6 x 18 = 108 and ends
    // with b + 3 = 39.
    EXPECT_EQ(mesh.Triangles()[108], 36u);
    EXPECT_EQ(mesh.Triangles()[113], 39u);
    ASSERT_EQ(mesh.UVs().size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_FLOAT_EQ(mesh.UVs()[i].x, (surface.points[i].x + 1) * 0.5f);
        EXPECT_FLOAT_EQ(mesh.UVs()[i].y, i % 2 == 1 ? 1.0f : 0.0f);
    }
    // A vertical face has its bottom at y = -1; a receding sheet lays it back at depth -1.
    EXPECT_EQ(surface.points[0], (Vec3{-1, -1, 0}));
    EXPECT_EQ(surface.points[1], (Vec3{-1, 1, 0}));
    WaterMesh2D& sheet = MakeSurface(4, {}, true);
    sheet.CreateMesh();
    EXPECT_EQ(sheet.points[0], (Vec3{-1, 1, -1}));
    EXPECT_EQ(sheet.points[1], (Vec3{-1, 1, 0}));
}

TEST_F(WaterTest, TooNarrowASurfaceIsRefused) {
    // 0.3 x 5 = 1.5 leaves a single column, which has no neighbour to form a quad with.
    WaterMesh2D& surface = MakeSurface(0.3f);
    surface.CreateMesh();
    EXPECT_TRUE(surface.columns.empty());
    EXPECT_TRUE(log->Contains("[WaterMesh2D::CreateMesh]"));
    // Simulate has to cope with a surface that has no mesh; the test passes by getting through the
    // call.
    surface.Simulate();
}

TEST_F(WaterTest, AtRestNothingMovesAndAPushSpreadsThenSettles) {
    WaterMesh2D& surface = MakeSurface(4);
    surface.CreateMesh();
    for (int i = 0; i < 50; ++i)
        surface.Simulate();
    for (const auto& c : surface.columns) {
        // Compared without tolerance: a surface at rest must not pick up even a rounding error.
        EXPECT_EQ(c.Height, 1.0f);
        EXPECT_EQ(c.Speed, 0.0f);
    }

    surface.columns[10].Speed = 0.1f;
    surface.Simulate();
    EXPECT_GT(surface.columns[10].Height, 1);
    EXPECT_GT(surface.columns[9].Height, 1) << "neighbours move within the same step";
    EXPECT_GT(surface.columns[11].Height, 1);
    // A result that depended on the order in which the columns are walked would tilt the wave to
    // one side.
    EXPECT_FLOAT_EQ(surface.columns[9].Height, surface.columns[11].Height);
    EXPECT_EQ(surface.mesh->Vertices()[2 * 10 + 1].y, surface.columns[10].Height);
    EXPECT_EQ(surface.mesh->Vertices()[2 * 10].y, -1) << "bottom vertices stay";

    for (int i = 0; i < 1500; ++i)
        surface.Simulate();
    for (const auto& c : surface.columns)
        EXPECT_NEAR(c.Height, 1, 0.01f);
}

TEST_F(WaterTest, ClosestColumnUsesWorldPositionsAndTheLeftmostWinsATie) {
    WaterMesh2D& surface = MakeSurface(4, {10, -2, 0});
    surface.CreateMesh();
    // The parent's scale 4 spreads x -1..1 over 8 units: column k's top sits at x = 10 + 4 (2k/19 - 1).
    EXPECT_EQ(surface.GetClosestColumnIndex({6, -1, 0}), 0);
    EXPECT_EQ(surface.GetClosestColumnIndex({14, -1, 0}), 19);
    // Column 5 sits at 2k/19 = 10/19. The point lies 6 units above the surface, which does not
    // change the nearest column.
    EXPECT_EQ(surface.GetClosestColumnIndex({10 + 4 * (10.0f / 19 - 1), 5, 0}), 5);
    // Columns 4 and 5 sit at 8/19 and 10/19, so 9/19 is halfway between them and the lower index
    // is returned.
    const float midway = 10 + 4 * (9.0f / 19 - 1);
    EXPECT_EQ(surface.GetClosestColumnIndex({midway, -1, 0}), 4);
}

// --- Splashes and muffling -----------------------------------------------------------------------------------

class SplashTest : public WaterTest {
protected:
    // The listener is built before the pool because the pool looks up the muffling filter when it
    // starts. The pool is switched on only after its surface and splash pool are set, and the one
    // frame at the end lets its start run.
    void SetUp() override {
        WaterTest::SetUp();
        Object& listener = engine->CreateObject("Listener");
        listener.SetTag("AudioListener");
        auto& lowPass = listener.AddComponent<AudioLowPassFilter>();
        muffle = &listener.AddComponent<AudioEffectLowPassFilter>();
        muffle->lowPassFilter = &lowPass;

        surface = &MakeSurface(8, {0, 0, 0});
        Object& pool = MakeZone("Pool", {0, -1, 0}, {16, 2});
        controller = &pool.AddComponent<WaterController>();
        controller->meshes = {surface};
        controller->splashPool = &MakeEffectPool("SplashPool", 0.8f);
        pool.SetActive(true);
        Frames(1, STEP);
    }
    /// A swarm wisp, or a marked body, at a position with a velocity.
    Collider2D& Body(const char* name, Vec3 position, Vec2 velocity, bool wisp) {
        Rigidbody2D& body = MakeBody(name, position);
        if (wisp) body.GetObject().AddComponent<SwarmWisp>();
        body.SetVelocity(velocity);
        return *body.GetComponent<Collider2D>();
    }
    int Splashes() {
        int n = 0;
        // Counts effects still playing, not splashes ever triggered, so a test must let one run
        // out before it counts afresh.
        for (auto* p : engine->FindObjectsOfType<ParticleSystem>())
            if (p->IsPlaying()) ++n;
        return n;
    }

    AudioEffectLowPassFilter* muffle = nullptr;
    WaterMesh2D* surface = nullptr;
    WaterController* controller = nullptr;
};

TEST_F(SplashTest, PoolStartBuildsItsSurfacesAndFindsTheMuffling) {
    EXPECT_EQ(surface->columns.size(), 40u);
    EXPECT_EQ(controller->audioEffectLowPassFilter.Get(), muffle);
    EXPECT_TRUE(controller->acceptTrigger);
}

TEST_F(SplashTest, TheWaveRunsAheadOfTheBodyWeakerWithEachColumn) {
    struct Case {
        Vec2 velocity;
        int hit;
        int dir;
        int reached; // columns set beyond the hit column
    };
    // Column k's top is at x = 8 (2k/39 - 1).
    const Case cases[] = {
        {{2, -6}, 5, 1, 14},                           // 14 x 0.15 = 2.1 is the first sum above 2
        {{-0.1f, -6}, 30, -1, 1}, {{0, -6}, 20, 1, 1}, // v.x = 0 counts as rightwards
        {{2.9f, -6}, 5, 1, 20},                        // all 20 at 2.85 or more
        {{-3, -4}, 3, -1, 3},                          // stops at the pool's edge
    };
    // The wave runs on until 0.15 times the number of columns ahead exceeds the sideways speed: at
    // 2.0, thirteen columns give 1.95 and the fourteenth 2.1. It also ends at the edge of the
    // pool, as for hit 3 moving left, where only columns 2, 1 and 0 remain.
    for (const Case& c : cases) {
        for (auto& column : surface->columns)
            column.Speed = 0;
        // Only one frame passes between cases, so the gate is opened by hand instead of waiting
        // out its half second.
        controller->acceptTrigger = true;
        const float x = 8 * (2.0f * static_cast<float>(c.hit) / 39 - 1);
        Collider2D& wisp = Body("Wisp", {x, 1, 0}, c.velocity, true);
        controller->TriggerSplash(wisp);
        const float s = c.velocity.y * 0.05f;
        EXPECT_FLOAT_EQ(surface->columns[static_cast<size_t>(c.hit)].Speed, s);
        for (int j = 0; j < 40; ++j) {
            if (j == c.hit) continue;
            const int ahead = (j - c.hit) * c.dir; // 1 for the first column ahead
            // The first column ahead takes the same speed as the hit column, the next a half, then
            // a third: a fall of -6 gives -0.3, -0.15, -0.1. Columns behind the body and past the
            // reach stay at 0.
            const float expected = ahead >= 1 && ahead <= c.reached ? s / static_cast<float>(ahead) : 0.0f;
            EXPECT_FLOAT_EQ(surface->columns[static_cast<size_t>(j)].Speed, expected)
                << "velocity (" << c.velocity.x << ", " << c.velocity.y << ") column " << j;
        }
        engine->Destroy(wisp.GetObject());
        Frames(1, STEP);
    }
}

TEST_F(SplashTest, EntriesWithinHalfASecondMakeOneSplashButAllMuffle) {
    engine->CreateObject("Standalone").AddComponent<StandaloneAudioService>();
    log->Clear();
    Collider2D& first = Body("Wisp1", {0, 1, 0}, {1, -4}, true);
    Collider2D& second = Body("Wisp2", {2, 1, 0}, {1, -4}, true);
    controller->OnTriggerEnter2D(first);
    EXPECT_EQ(Splashes(), 1);
    EXPECT_TRUE(muffle->filterActive());
    const int secondColumn = surface->GetClosestColumnIndex({2, 1, 0});
    float before = surface->columns[static_cast<size_t>(secondColumn)].Speed;

    // Lifted by hand so that the second entry has to switch it on again; otherwise the filter left
    // on by the first would satisfy the check.
    muffle->Deactivate(0);
    Seconds(0.2);
    // Read again after the frames, because the first wave has kept the columns moving meanwhile.
    before = surface->columns[static_cast<size_t>(secondColumn)].Speed;
    controller->OnTriggerEnter2D(second);
    EXPECT_EQ(Splashes(), 1) << "no second splash";
    EXPECT_EQ(surface->columns[static_cast<size_t>(secondColumn)].Speed, before) << "no second wave";
    EXPECT_TRUE(muffle->filterActive()) << "the muffling rule applies to every entry";

    // Half a second after the first splash the gate is open again; a wisp leaving splashes and un-muffles.
    Seconds(0.32);
    controller->OnTriggerExit2D(first);
    // 0.2 + 0.32 = 0.52 s have passed since the first splash. Its effect is still playing, so both
    // count.
    EXPECT_EQ(Splashes(), 2);
    EXPECT_FALSE(muffle->filterActive());
    // Into the water a splash, out of it the lighter drip.
    EXPECT_EQ(log->Count("Requested to play GameWaterSplash"), 1u);
    EXPECT_EQ(log->Count("Playing clip WaterExit"), 1u);
    // The splash goes back to its pool after its particles' duration.
    Seconds(1.0);
    EXPECT_EQ(Splashes(), 0);
    EXPECT_EQ(controller->splashPool->IdleCount(), 2u);
}

TEST_F(SplashTest, MarkedBodiesSplashAndMuffleOnlyWhenTheyAskTo) {
    struct Case {
        bool marker;
        bool filter;
        int splashes;
        bool muffled;
    };
    const Case cases[] = {{false, false, 0, false}, {true, false, 1, false}, {true, true, 1, true}};
    for (const Case& c : cases) {
        controller->acceptTrigger = true;
        muffle->Deactivate(0);
        Collider2D& rock = Body("Rock", {0, 1, 0}, {0, -5}, false);
        if (c.marker) rock.GetObject().AddComponent<WaterTrigger>().triggerUnderWaterSoundFilter = c.filter;
        controller->OnTriggerEnter2D(rock);
        EXPECT_EQ(Splashes(), c.splashes);
        EXPECT_EQ(muffle->filterActive(), c.muffled);
        // Marked bodies do not splash or lift the muffling on leaving.
        controller->acceptTrigger = true;
        // The gate was just opened, so a missing splash is due to the kind of body and not to the
        // half-second lock.
        controller->OnTriggerExit2D(rock);
        EXPECT_EQ(Splashes(), c.splashes);
        EXPECT_EQ(muffle->filterActive(), c.muffled);
        // Lets the effect run out, or the next case would count it too.
        Seconds(1.0);
        engine->Destroy(rock.GetObject());
        Frames(1, STEP);
    }
}

TEST_F(SplashTest, AWispFallingIntoThePoolSplashesThroughPhysics) {
    Collider2D& wisp = Body("Wisp", {0, 2, 0}, {0, -6}, true);
    Seconds(0.5);
    EXPECT_EQ(Splashes(), 1);
    EXPECT_TRUE(muffle->filterActive());
    // A falling body gives the columns a negative speed, which pulls the surface below its rest
    // height of 1.
    EXPECT_LT(surface->columns[static_cast<size_t>(surface->GetClosestColumnIndex({0, 1, 0}))].Height, 1);
    (void)wisp;
}

TEST_F(SplashTest, DestroyingThePoolLiftsAnActiveMuffling) {
    controller->OnTriggerEnter2D(Body("Wisp", {0, 1, 0}, {0, -4}, true));
    ASSERT_TRUE(muffle->filterActive());
    // No exit call comes for the wisp here, so the muffling has to be lifted by the pool's own
    // destruction, or the sound would stay dull.
    engine->Destroy(controller->GetObject());
    Frames(1, STEP);
    EXPECT_FALSE(muffle->filterActive());
}

// --- Zones ---------------------------------------------------------------------------------------------------

class ZoneTest : public WaterTest {
protected:
    // Both zones are centred on the origin, the narrow waterfall inside the wider water, so a
    // guide can be in both at once.
    void SetUp() override {
        WaterTest::SetUp();
        guide = MakeGuide({0, 0, 0});
        Object& w = MakeZone("Water", {0, 0, 0}, {4, 4});
        water = &w.AddComponent<WaterForce>();
        w.SetActive(true);
        Object& f = MakeZone("Waterfall", {0, 0, 0}, {1, 4});
        waterfall = &f.AddComponent<WaterfallForce>();
        f.SetActive(true);
    }
    template <class T> bool Is() const { return dynamic_cast<T*>(guide.view->GuideMovementStrategy.get()) != nullptr; }

    TestGuide guide;
    WaterForce* water = nullptr;
    WaterfallForce* waterfall = nullptr;
};

TEST_F(ZoneTest, WaterSwimsInTheEntryDirectionAndGivesTheOldKindBack) {
    struct Case {
        std::shared_ptr<IGuideMovement> before;
        WaterMovement::Direction direction;
    };
    const Case cases[] = {{std::make_shared<ForwardMovement>(), WaterMovement::Direction::Forward},
                          {std::make_shared<BackwardMovement>(), WaterMovement::Direction::Backward},
                          {std::make_shared<WaterfallMovement>(), WaterMovement::Direction::Backward}};
    for (const Case& c : cases) {
        guide.view->GuideMovementStrategy = c.before;
        guide.body->SetVelocity({2, -1});
        water->OnTriggerEnter2D(*guide.collider);
        auto* swim = dynamic_cast<WaterMovement*>(guide.view->GuideMovementStrategy.get());
        ASSERT_NE(swim, nullptr);
        EXPECT_EQ(swim->GetDirection(), c.direction);
        // Entering keeps 0.8 of the velocity, 2 to 1.6, and leaving takes the same share again,
        // 1.6 to 1.28.
        EXPECT_NEAR(guide.body->Velocity().x, 1.6f, 1e-5);
        EXPECT_NEAR(guide.body->Velocity().y, -0.8f, 1e-5);
        water->OnTriggerExit2D(*guide.collider);
        // The pointers are compared, so the very object from before must come back, not a new one
        // of its kind.
        EXPECT_EQ(guide.view->GuideMovementStrategy, c.before);
        EXPECT_NEAR(guide.body->Velocity().x, 1.28f, 1e-5);
    }
    EXPECT_EQ(log->Count("[WaterForce] Activating"), 3u);
    EXPECT_EQ(log->Count("[WaterForce] Deactivating"), 3u);
}

TEST_F(ZoneTest, WaterAndWaterfallLeftInEitherOrder) {
    struct Case {
        bool strong;
        bool leaveWaterfallFirst;
        bool endsSwimming;
    };
    const Case cases[] = {{false, true, false}, {false, false, true}, {true, true, false}, {true, false, true}};
    // The waterfall is entered from the swim and hands that swim back when left. Leaving it first
    // therefore unwinds to the swim and then to the start; leaving the water first ends on the
    // swim the waterfall had kept.
    for (const Case& c : cases) {
        auto start = std::make_shared<ForwardMovement>();
        guide.view->GuideMovementStrategy = start;
        waterfall->strongWaterfall = c.strong;
        water->OnTriggerEnter2D(*guide.collider);
        guide.body->SetVelocity({1, -2});
        waterfall->OnTriggerEnter2D(*guide.collider);
        // The waterfall keeps only a fifth of the velocity: -2 becomes -0.4. The velocity is set
        // after entering the water so that its 0.8 does not mix in.
        EXPECT_NEAR(guide.body->Velocity().y, -0.4f, 1e-5);
        EXPECT_EQ(c.strong, Is<StrongWaterfallMovement>());
        // Is accepts derived classes, so this also shows that the strong kind does not pass as the
        // plain one.
        EXPECT_EQ(!c.strong, Is<WaterfallMovement>());
        if (c.leaveWaterfallFirst) {
            waterfall->OnTriggerExit2D(*guide.collider);
            water->OnTriggerExit2D(*guide.collider);
        } else {
            water->OnTriggerExit2D(*guide.collider);
            waterfall->OnTriggerExit2D(*guide.collider);
        }
        if (c.endsSwimming)
            EXPECT_TRUE(Is<WaterMovement>());
        else
            EXPECT_EQ(guide.view->GuideMovementStrategy, start);
    }
    EXPECT_FALSE(log->Contains("[WaterfallForce]"));
}

TEST_F(ZoneTest, OtherBodiesAreOnlySlowedAndBodilessCollidersIgnored) {
    Rigidbody2D& rock = MakeBody("Rock", {5, 0, 0});
    rock.SetVelocity({0, -5});
    water->OnTriggerEnter2D(*rock.GetComponent<Collider2D>());
    EXPECT_NEAR(rock.Velocity().y, -4, 1e-5);
    waterfall->OnTriggerEnter2D(*rock.GetComponent<Collider2D>());
    EXPECT_NEAR(rock.Velocity().y, -0.8f, 1e-5);
    EXPECT_EQ(water->previousMovement, nullptr);
    EXPECT_EQ(log->Count("[WaterForce] Activating"), 0u);

    Object& wall = engine->CreateObject("Wall");
    auto& box = wall.AddComponent<BoxCollider2D>();
    // The wall has a collider but no Rigidbody2D to slow; these calls only have to return.
    water->OnTriggerEnter2D(box);
    waterfall->OnTriggerExit2D(box);
}

TEST_F(ZoneTest, TheGuideFlyingThroughAWaterZoneSwimsInsideIt) {
    guide.view->Pause = false; // fly by its own movement kind
    guide.view->GetTransform().SetPosition({-4, 0, 0});
    guide.body->SetVelocity({3, 0});
    bool swam = false;
    for (int i = 0; i < 150; ++i) {
        Frames(1, STEP);
        // Collected frame by frame, since the guide can change kind again at the waterfall strip
        // or once it has left the water.
        swam = swam || Is<WaterMovement>();
    }
    EXPECT_TRUE(swam);
    EXPECT_EQ(log->Count("[WaterForce] Activating"), 1u);
}

// --- Waterfall texture ---------------------------------------------------------------------------------------

TEST_F(WaterTest, WaterfallTextureScrollsWithGameTime) {
    Object& o = engine->CreateObject("WaterfallFace");
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<Material>(nullptr));
    renderer.GetMaterial()->SetTextureOffset("_MainTex", {0.25f, 0});
    auto& mover = o.AddComponent<WaterfallUVMover>();
    Seconds(2);
    const Vec2 offset = renderer.GetMaterial()->GetTextureOffset("_MainTex");
    EXPECT_FLOAT_EQ(offset.x, 0.25f);
    EXPECT_NEAR(offset.y, static_cast<float>(Time::GameTime()) * mover.speed, 1e-5);
    // Rules out a speed of 0, with which the line above would pass without any scrolling, and an
    // offset wrapped back at 1.
    EXPECT_GT(offset.y, 1.4f);
}

} // namespace
} // namespace lw::test
