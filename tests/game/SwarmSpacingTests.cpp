// Swarm spacing: the push between neighbours and away from the guide, and a swarm of ten in a running level
// that spreads out behind the moving guide instead of piling onto it; the wisps' triggers meet zones only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/SwarmSpacing.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/world/LevelLayers.h"
#include "tests/game/LevelSceneTests.h"

namespace lw::test {
namespace {

TEST(SwarmSpacingPushTest, RepelsNeighboursAndTheGuideInsideTheirReach) {
    SwarmSpacing s; // spacing 0.45, separation 0.3, guide clearance 0.55, guide separation 1.5
    const Vec2 farGuide{100, 100};
    struct Case {
        const char* what;
        std::vector<Vec2> neighbours;
        Vec2 guide;
        Vec2 expected;
    };
    const Case cases[] = {
        {"alone, guide far: nothing", {}, farGuide, {0, 0}},
        {"neighbour beyond the spacing: nothing", {{0.5f, 0}}, farGuide, {0, 0}},
        {"neighbour at half the spacing: half the push, away", {{0.225f, 0}}, farGuide, {-0.15f, 0}},
        {"two neighbours either side cancel", {{0.2f, 0}, {-0.2f, 0}}, farGuide, {0, 0}},
        {"a neighbour on the same spot is skipped", {{0, 0}}, farGuide, {0, 0}},
        {"guide just below, close: pushed up hard", {}, {0, -0.11f}, {0, 1.5f * 0.8f}},
        {"guide beyond its clearance: nothing", {}, {0.6f, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 p = s.Push({0, 0}, c.neighbours, c.guide);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.what;
    }
}

TEST(SwarmSpacingPushTest, ManyNeighboursAddUpExactlyAsOneAtATime) {
    // A blob of eleven around the wisp (some out of reach, one on its spot): the pushes of the whole span are
    // the pushes of each neighbour alone, added in order, to the last bit, so a swarm steps the same however the
    // sum is worked out.
    SwarmSpacing s;
    const Vec2 self{0.31f, -0.17f}, farGuide{100, 100};
    std::vector<Vec2> neighbours;
    for (int i = 0; i < 11; ++i)
        neighbours.push_back({self.x + 0.09f * static_cast<float>(i % 5) - 0.2f, self.y + 0.07f * static_cast<float>(i % 3) - 0.07f});
    neighbours[4] = self;
    neighbours[9] = {self.x + 0.44f, self.y};
    Vec2 oneByOne;
    for (const Vec2& n : neighbours) oneByOne += s.Push(self, std::span<const Vec2>(&n, 1), farGuide);
    const Vec2 all = s.Push(self, neighbours, farGuide);
    EXPECT_EQ(all.x, oneByOne.x);
    EXPECT_EQ(all.y, oneByOne.y);
    EXPECT_NE(all.x, 0.0f);

    // The whole swarm at once (sorted by x, as the swarm keeps it): each wisp's share is what Push gives it
    // over its span of neighbours within the spacing.
    std::sort(neighbours.begin(), neighbours.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    std::vector<Vec2> shares;
    SwarmSpacing::PushAll(neighbours, s.spacing, s.separation, shares);
    ASSERT_EQ(shares.size(), neighbours.size());
    auto byX = [](Vec2 p, float x) { return p.x < x; };
    for (size_t i = 0; i < neighbours.size(); ++i) {
        const Vec2 me = neighbours[i];
        auto first = std::lower_bound(neighbours.begin(), neighbours.end(), me.x - s.spacing, byX);
        auto last = std::lower_bound(first, neighbours.end(), me.x + s.spacing, byX);
        const Vec2 alone = s.Push(me, std::span<const Vec2>(first, last), farGuide);
        EXPECT_EQ(shares[i].x, alone.x) << i;
        EXPECT_EQ(shares[i].y, alone.y) << i;
    }
}

class SwarmSpacingLevelTest : public LevelSceneFixture {
protected:
    struct Spread {
        float closestPair = 1e9f;  // the smallest distance between two wisps
        float closestToGuide = 1e9f;
        float farthestFromGuide = 0;
    };
    /// Ten wisps follow the guide, carried along at 4 units a second for three seconds.
    Spread FlyWithTen(bool spacing) {
        LoadTestLevel();
        StartByTouch();
        swarm->SpawnInitialWisps(10);
        for (const Ref<Object>& w : swarm->wisps)
            if (auto* s = w->GetComponent<SwarmSpacing>()) s->SetEnabled(spacing);
        Vec3 at = guide->GetTransform().Position();
        for (int i = 0; i < 150; ++i) {
            at.x += 4 * static_cast<float>(STEP);
            PlaceGuide(at);
            Frames(1);
        }
        Spread out;
        const Vec2 g = guide->GetTransform().Position().XY();
        for (size_t i = 0; i < swarm->wisps.size(); ++i) {
            const Vec2 a = swarm->wisps[i]->GetTransform().Position().XY();
            out.closestToGuide = std::min(out.closestToGuide, (a - g).Length());
            out.farthestFromGuide = std::max(out.farthestFromGuide, (a - g).Length());
            for (size_t j = i + 1; j < swarm->wisps.size(); ++j)
                out.closestPair = std::min(out.closestPair, (a - swarm->wisps[j]->GetTransform().Position().XY()).Length());
        }
        return out;
    }
};

TEST_F(SwarmSpacingLevelTest, TenWispsFlyApartAroundTheGuideAndStayWithIt) {
    const Spread spread = FlyWithTen(true);
    EXPECT_GT(spread.closestPair, 0.2f) << "no two wisps on top of each other";
    EXPECT_GT(spread.closestToGuide, 0.3f) << "the guide's face stays clear";
    EXPECT_LT(spread.farthestFromGuide, 2.5f) << "still a swarm that follows";
}

TEST_F(SwarmSpacingLevelTest, WithoutSpacingTheSwarmPilesUp) {
    const Spread spread = FlyWithTen(false);
    EXPECT_LT(spread.closestPair, 0.2f);
}

/// Counts the swarm wisps whose trigger entered its object's colliders.
class WispEntries final : public Component {
    LW_COMPONENT(WispEntries)
public:
    void OnTriggerEnter2D(Collider2D& other) override { wisps += other.GetObject().GetComponent<SwarmWisp>() != nullptr; }
    int wisps = 0;
};

TEST_F(SwarmSpacingLevelTest, WispsTriggerZonesButNotEachOtherTheGuideOrTheTerrain) {
    // A swarm of ten around the resting guide, inside a zone, with a terrain line through the swarm above the
    // guide: only the zone hears the wisps, and the world holds no pair of a wisp with anything else.
    LoadTestLevel();
    StartByTouch();
    const Vec3 at = guide->GetTransform().Position();
    PlaceGuide(at);
    swarm->SpawnInitialWisps(10);
    auto& guideEntries = guide->GetObject().AddComponent<WispEntries>();
    Object& zone = engine->CreateObject("Zone");
    zone.GetTransform().SetPosition(at);
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize({8, 8});
    box.SetIsTrigger(true);
    auto& zoneEntries = zone.AddComponent<WispEntries>();
    Object& terrain = engine->CreateObject("Terrain");
    terrain.SetLayer(LevelLayers::LIGHT_OBSTACLE);
    terrain.AddComponent<EdgeCollider2D>().SetPoints({{at.x - 4, at.y + 0.4f}, {at.x + 4, at.y + 0.4f}});
    auto& terrainEntries = terrain.AddComponent<WispEntries>();
    const std::vector<SwarmWisp*> wisps = engine->FindObjectsOfType<SwarmWisp>();
    ASSERT_GE(wisps.size(), 10u);
    for (SwarmWisp* w : wisps) w->GetTransform().SetPosition(at + Vec3{0, 0.4f, 0});
    Frames(5);
    EXPECT_EQ(zoneEntries.wisps, static_cast<int>(wisps.size()));
    EXPECT_EQ(guideEntries.wisps, 0);
    EXPECT_EQ(terrainEntries.wisps, 0);
    // The zone's pairs (one per wisp) are all there are: the guide is held off the simulation.
    EXPECT_EQ(PhysicsWorld::Get().ContactCount(), static_cast<int>(wisps.size()));
}

} // namespace
} // namespace lw::test
