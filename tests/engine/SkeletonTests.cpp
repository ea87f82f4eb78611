// Skeletal animation: data loading and validation, keyframes and curves, the animation state's tracks
// (set, add, complete order, delays, missing clips), flip, weighted meshes and the components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Two bones, one region and one weighted mesh; animations of known lengths.
const char* FIXTURE = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "y": 0},
    {"name": "hand", "parent": "arm", "x": 1, "y": 0}
  ],
  "slots": [
    {"name": "arm", "bone": "arm", "attachment": "box"},
    {"name": "skin", "bone": "arm", "attachment": "skin"}
  ],
  "attachments": {
    "arm": {"box": {"width": 2, "height": 1, "pivot": [0, 0.5]}, "other": {"width": 1, "height": 1}},
    "skin": {"skin": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
                      "vertices": [0, -0.5, 2, -0.5, 2, 0.5, 0, 0.5],
                      "weights": [{"arm": 1}, {"hand": 1}, {"hand": 1}, {"arm": 1}],
                      "triangles": [0, 1, 2, 2, 3, 0]}}
  },
  "events": {"hit": {"int": 7}},
  "animations": {
    "a": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "b": {"duration": 0.5},
    "loop": {"duration": 0.4, "events": [{"time": 0, "name": "hit"}, {"time": 0.3, "name": "hit", "int": 9}]},
    "keys": {
      "bones": {
        "arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": 4}],
                "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": 1, "x": 3, "y": 2}]},
        "hand": {"rotate": [{"time": 0, "angle": 0, "curve": [0.42, 0, 0.58, 1]}, {"time": 1, "angle": 100}]}
      },
      "slots": {
        "arm": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#00000000"}],
                "attachment": [{"time": 0, "name": "box"}, {"time": 0.5, "name": null}, {"time": 0.75, "name": "other"}]}
      }
    }
  }
})";

// Parses the text anew on each call. It uses EXPECT because ASSERT returns without a value and so
// cannot stand in a function that returns one.
std::shared_ptr<const SkeletonData> Fixture() {
    auto d = SkeletonData::ParseText(FIXTURE, "fixture");
    EXPECT_NE(d, nullptr);
    return d;
}

// Records the notices of the animation state as lines of text, in the order they arrive, so that a
// test can compare a whole sequence at once. An event line carries the animation, the event's name
// and its integer, such as "event loop hit 7".
class SkeletonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        data = Fixture();
        state = std::make_unique<AnimationState>(data);
        for (auto* ev : {&state->onStart, &state->onComplete, &state->onEnd}) {
            // The three events have one type, so the address tells them apart. The chosen text is
            // a literal that lives for the whole program, which makes it fine to capture the bare
            // pointer.
            const char* kind = ev == &state->onStart ? "start " : ev == &state->onComplete ? "complete " : "end ";
            ev->Subscribe([this, kind](TrackEntry& e) { journal.push_back(kind + e.AnimationName()); });
        }
        state->onEvent.Subscribe([this](TrackEntry& e, const SkeletonEvent& ev) {
            journal.push_back("event " + e.AnimationName() + " " + ev.data->name + " " + std::to_string(ev.intValue));
        });
    }
    // Advances in n separate updates, not in one of n * dt: some notices, such as the completion
    // of an empty loop, are given once per update.
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i)
            state->Update(dt);
    }

    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(SkeletonTest, SetThenAddPlaysInOrderWithExactHandOver) {
    state->SetAnimation(0, "a", false);
    auto b = state->AddAnimation(0, "b", false, 0);
    EXPECT_EQ(journal, Journal{"start a"}) << "set starts at once; an added entry waits";
    // A delay of 0 asks for the end of the entry before it. Animation a lasts until its last key
    // at 1 s, so the delay becomes 1.0.
    EXPECT_FLOAT_EQ(b->delay, 1.0f);
    Steps(3, 0.3f);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "a");
    Steps(1, 0.3f); // 1.2 s: a ended at 1.0, b has played 0.2
    EXPECT_EQ(journal, (Journal{"start a", "complete a", "end a", "start b"}));
    EXPECT_EQ(state->GetCurrent(0), b);
    // The 0.2 s by which the update overshot the end of a is passed on to b. Starting b at 0 would
    // make a chain of animations drift by up to one update at each change.
    EXPECT_NEAR(b->TrackTime(), 0.2f, 1e-5f);
    Steps(1, 0.3f);
    // b has now played 0.2 + 0.3 = 0.5 s, its whole duration.
    EXPECT_EQ(journal.back(), "complete b");
    Steps(3, 0.3f);
    EXPECT_EQ(journal.back(), "complete b") << "a finished entry completes once and holds its last frame";
    // With nothing queued behind it, a finished entry stays current until it is replaced or
    // cleared.
    EXPECT_EQ(state->GetCurrent(0), b);
}

TEST_F(SkeletonTest, AddingBehindALoopWaitsForTheEndOfTheCurrentLoop) {
    state->SetAnimation(0, "loop", true);
    Steps(5, 0.1f); // 0.5 s: one loop done
    auto b = state->AddAnimation(0, "b", false, 0);
    // The delay counts from the start of the looping entry, not from now. At 0.5 s the second 0.4
    // s loop is under way and ends at 0.8 s, so the delay is 0.8 rather than the remaining 0.3.
    EXPECT_NEAR(b->delay, 0.8f, 1e-5f);
    Steps(2, 0.1f);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "loop");
    Steps(2, 0.1f);
    EXPECT_EQ(state->GetCurrent(0), b);
    // The loop also fires its keyed events; they are taken out so that the comparison covers just
    // the order of start, complete and end.
    journal.erase(
        std::remove_if(journal.begin(), journal.end(), [](const std::string& s) { return s.rfind("event", 0) == 0; }),
        journal.end());
    EXPECT_EQ(journal, (Journal{"start loop", "complete loop", "complete loop", "end loop", "start b"}));
}

TEST_F(SkeletonTest, SetReplacesTheCurrentEntryAndDropsTheQueue) {
    state->SetAnimation(0, "a", false);
    state->AddAnimation(0, "b", false, 0);
    state->SetAnimation(0, "loop", false);
    Steps(10, 0.2f);
    // The interrupted a gets an end but no complete, and the dropped b gets no notice because it
    // had not started. The key at 0 fires in the first update and the one at 0.3 in the second,
    // ahead of the completion at 0.4.
    EXPECT_EQ(journal,
              (Journal{"start a", "end a", "start loop", "event loop hit 7", "event loop hit 9", "complete loop"}));
    state->ClearTrack(0);
    // Clearing ends the entry even though it had completed long before, so an end follows each
    // start in this test.
    EXPECT_EQ(journal.back(), "end loop");
    EXPECT_EQ(state->GetCurrent(0), nullptr);
}

TEST_F(SkeletonTest, HandlersMaySetAnimationsAndTheirNoticesFollow) {
    auto first = state->SetAnimation(0, "b", false);
    // The handler replaces the entry whose completion is being announced, so the state must stand
    // a change of its track in the middle of a notice.
    first->onComplete.Subscribe([this](TrackEntry&) { state->SetAnimation(0, "a", false); });
    Steps(1, 0.6f);
    // The notices caused by the handler come after the one being delivered, so a listener sees b
    // complete before it ends.
    EXPECT_EQ(journal, (Journal{"start b", "complete b", "end b", "start a"}));
}

TEST_F(SkeletonTest, MissingClipIsEmptyAndCompletesWithoutError) {
    auto missing = state->SetAnimation(0, "nope", false);
    // An unknown name still yields a usable entry, one with no animation behind it, so callers can
    // subscribe or queue without a null check.
    EXPECT_EQ(missing->GetAnimation(), nullptr);
    EXPECT_FLOAT_EQ(missing->Duration(), 0.0f);
    state->AddAnimation(0, "b", false, 0);
    Steps(1, 0.016f);
    // With a duration of 0 the missing clip completes in the first update, which also starts the
    // entry queued behind it.
    EXPECT_EQ(journal, (Journal{"start nope", "complete nope", "end nope", "start b"}));
    // Looping it completes every update, the way a routine waiting its 0 s duration re-sets it every frame.
    journal.clear();
    // Track 1 is used so that b on track 0 stays as it is; the tracks run independently.
    state->SetAnimation(1, "nope", true);
    Steps(3, 0.016f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete nope"), 3);
    Skeleton skeleton(data);
    // Applying must also cope with an entry that has no animation.
    state->Apply(skeleton);
    EXPECT_FALSE(log->Contains(LogLevel::Error, ""));
    // The name was set on two tracks and updated several times, yet the warning appears once.
    EXPECT_EQ(log->Count("Animation nope not found"), 1u) << "warned once, not every frame";
}

TEST_F(SkeletonTest, EventsFireOnceEachLoopIncludingTheKeyAtZero) {
    state->SetAnimation(0, "loop", true);
    Steps(10, 0.1f); // 1.0 s = 2.5 loops: keys at 0, 0.3, 0.4, 0.7, 0.8
    int hits7 = 0, hits9 = 0;
    for (auto& s : journal) {
        hits7 += s == "event loop hit 7";
        hits9 += s == "event loop hit 9";
    }
    // The key at 0 fires at 0, 0.4 and 0.8 s. The first of these has no earlier time to cross
    // from, so it would be lost if only keys strictly after the previous time counted.
    EXPECT_EQ(hits7, 3);
    // The key at 0.3 fires at 0.3 and 0.7 s; its next turn, at 1.1 s, lies beyond the last update.
    EXPECT_EQ(hits9, 2);
}

TEST_F(SkeletonTest, KeyframesCurvesColoursAndAttachments) {
    Skeleton skeleton(data);
    auto entry = state->SetAnimation(0, "keys", false);
    // Positions include the bone's setup pose: the arm starts at x = 1, so at 0.25 s the
    // translation of 0.5 gives 1.5. A negative handRotation means that the eased value is not
    // compared here, and a null attachment means that the slot shows nothing.
    struct Case {
        float time;
        float x, y, scaleX, handRotation, alpha;
        const char* attachment;
    } cases[] = {
        {0.0f, 1, 0, 1, 0, 1, "box"},
        {0.25f, 1.5f, 1, 1, -1, 0.75f, "box"},    // hand eases in: below the linear 25
        {0.5f, 2, 2, 1, 50, 0.5f, nullptr},       // symmetric ease passes the middle; stepped scale holds
        {0.8f, 2.6f, 3.2f, 1, -1, 0.2f, "other"}, // eases out: above the linear 80
        {1.0f, 3, 4, 3, 100, 0, "other"},
        {2.0f, 3, 4, 3, 100, 0, "other"}, // held at the end
    };
    for (const Case& c : cases) {
        entry->SetTrackTime(c.time);
        // The same skeleton is posed again for each case. Keyed values are set from the setup pose
        // and not added to the previous pose: x is 2 at 0.5 s, whatever the pose at 0.25 s was.
        state->Apply(skeleton);
        Bone& arm = *skeleton.FindBone("arm");
        Bone& hand = *skeleton.FindBone("hand");
        Slot& slot = *skeleton.FindSlot("arm");
        EXPECT_NEAR(arm.x, c.x, 1e-4f) << c.time;
        EXPECT_NEAR(arm.y, c.y, 1e-4f) << c.time;
        EXPECT_NEAR(arm.scaleX, c.scaleX, 1e-4f) << c.time;
        if (c.handRotation >= 0) {
            EXPECT_NEAR(hand.rotation, c.handRotation, 1e-2f) << c.time;
        }
        EXPECT_NEAR(slot.color.a, c.alpha, 1e-4f) << c.time;
        // An empty name stands for no attachment, so both states can be compared as strings.
        std::string shown = slot.attachment ? slot.attachment->name : "";
        EXPECT_EQ(shown, c.attachment ? c.attachment : "") << c.time;
    }
    entry->SetTrackTime(0.25f);
    state->Apply(skeleton);
    // The exact eased value is not spelled out. It has to lie below the linear 25 but still
    // clearly above the start, which shows that the curve is used and the hand has begun to turn.
    EXPECT_LT(skeleton.FindBone("hand")->rotation, 25.0f);
    EXPECT_GT(skeleton.FindBone("hand")->rotation, 5.0f);
    entry->SetTrackTime(0.8f);
    state->Apply(skeleton);
    EXPECT_GT(skeleton.FindBone("hand")->rotation, 80.0f);
    // Rotation at the half of a linear span.
    state->SetAnimation(0, "a", false)->SetTrackTime(0.5f);
    state->Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 45.0f, 1e-4f);
}

TEST(SkeletonCurveTest, ManyEasedTimelinesPoseExactlyAsEachCurveAlone) {
    // Six bones, each turned by its own Bezier ease (more than one batch of eased timelines): every pose is the
    // scalar curve's value to the last bit, at times inside, at and outside the keys.
    const float curves[6][4] = {{0.42f, 0, 0.58f, 1}, {0.1f, 0.7f, 0.3f, 1}, {0.9f, 0, 1, 0.2f},
                                {0.25f, 0.1f, 0.25f, 1}, {0, 0, 1, 1}, {0.6f, 0.4f, 0.05f, 0.95f}};
    std::string bones = R"({"name": "root"})", timelines;
    for (int b = 0; b < 6; ++b) {
        const std::string name = "b" + std::to_string(b);
        bones += R"(, {"name": ")" + name + R"(", "parent": "root"})";
        // The comma goes before each entry but the first, as JSON allows no trailing comma.
        // std::to_string writes six decimals, enough for these short control points to read back
        // as the same floats.
        timelines += (b ? ", \"" : "\"") + name + R"(": {"rotate": [{"time": 0, "angle": 0, "curve": [)" +
                     std::to_string(curves[b][0]) + ", " + std::to_string(curves[b][1]) + ", " +
                     std::to_string(curves[b][2]) + ", " + std::to_string(curves[b][3]) +
                     R"(]}, {"time": 0.8, "angle": 90}]})";
    }
    auto data = SkeletonData::ParseText(R"({"bones": [)" + bones + R"(], "animations": {"ease": {"bones": {)" +
                                            timelines + "}}}}",
                                        "eases");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "ease", false);
    const Animation* ease = data->FindAnimation("ease");
    ASSERT_NE(ease, nullptr);
    // The times cover the first key, points inside the span, the last key at 0.8 s and a time
    // after it.
    for (float time : {0.0f, 0.013f, 0.2f, 0.4f, 0.61f, 0.8f, 1.0f}) {
        entry->SetTrackTime(time);
        state.Apply(skeleton);
        for (const BoneTimeline& t : ease->bones) {
            // The curve maps the share of the span that has passed. Bone b4 has a straight curve,
            // so at 0.2 s the share is 0.25 and the angle about 22.5. The division and Lerp must
            // match the engine's own arithmetic, since a difference in the last bit fails the
            // comparison.
            const float p = time <= 0 || time >= 0.8f ? 0.0f : t.keys[0].curve.Apply(time / 0.8f);
            // From the last key on, the key's own value is expected as it stands, not one computed
            // through Lerp.
            const float expected = time >= 0.8f ? 90.0f : Lerp(0.0f, 90.0f, p);
            EXPECT_EQ(skeleton.Bones()[static_cast<size_t>(t.bone)].rotation, expected) << time << " bone " << t.bone;
        }
    }
}

TEST_F(SkeletonTest, FlipXMirrorsBonesAndMeshAboutTheOrigin) {
    Skeleton skeleton(data);
    skeleton.FindBone("arm")->rotation = 30;
    // BuildMesh works from the bones' world transforms, so a changed rotation or flip shows up
    // only after this call.
    skeleton.UpdateWorldTransform();
    SkeletonMesh plain, flipped;
    skeleton.BuildMesh(plain);
    skeleton.SetFlipX(true);
    skeleton.UpdateWorldTransform();
    skeleton.BuildMesh(flipped);
    ASSERT_EQ(plain.positions.size(), flipped.positions.size());
    ASSERT_FALSE(plain.positions.empty());
    for (size_t i = 0; i < plain.positions.size(); ++i) {
        EXPECT_NEAR(flipped.positions[i].x, -plain.positions[i].x, 1e-5f);
        EXPECT_NEAR(flipped.positions[i].y, plain.positions[i].y, 1e-5f);
    }
    // The arm sits at x = 1 and the hand one unit along it, turned by 30 degrees: 1 + 0.866 =
    // 1.866, negated by the flip.
    EXPECT_NEAR(skeleton.FindBone("hand")->worldX, -(1 + std::cos(30 * DEG2RAD)), 1e-5f);
    EXPECT_FALSE(plain.mirrored);
    // Mirroring reverses the winding of the triangles, so the mesh reports it to whoever draws it.
    EXPECT_TRUE(flipped.mirrored);
}

TEST_F(SkeletonTest, RegionQuadAndWeightedMeshFollowTheirBones) {
    Skeleton skeleton(data);
    SkeletonMesh mesh;
    // A new skeleton already has its setup pose in world space, so no update is needed before this
    // first build.
    skeleton.BuildMesh(mesh);
    ASSERT_EQ(mesh.parts.size(), 2u);
    // The box: pivot at its left middle on the arm bone at (1, 0), 2 x 1 units.
    EXPECT_EQ(mesh.parts[0].attachment->name, "box");
    // Corner 0 is the lower left and corner 2 the upper right. With the pivot at the left middle,
    // the 2 x 1 box runs from x = 1 to 3 and from y = -0.5 to 0.5.
    EXPECT_EQ(mesh.positions[0], Vec2(1, -0.5f));
    EXPECT_EQ(mesh.positions[2], Vec2(3, 0.5f));
    EXPECT_EQ(mesh.uvs[0], Vec2(0, 0)) << "v runs up, as GL samples";
    EXPECT_EQ(mesh.uvs[2], Vec2(1, 1));
    // Two quads of two triangles each: 2 x 2 x 3 = 12.
    EXPECT_EQ(mesh.indices.size(), 12u);
    // Turning the hand moves only the vertices weighted to it.
    skeleton.FindBone("hand")->rotation = 90;
    skeleton.UpdateWorldTransform();
    // Building into the same mesh replaces its contents, so the caller can keep one mesh and its
    // storage between frames.
    skeleton.BuildMesh(mesh);
    // The parts share one vertex array, so a part's vertices are found from its firstVertex.
    uint32_t v = mesh.parts[1].firstVertex;
    EXPECT_NEAR(mesh.positions[v + 0].x, 1, 1e-5f);
    EXPECT_NEAR(mesh.positions[v + 0].y, -0.5f, 1e-5f);
    // Relative to the hand the vertex is (1, -0.5); a quarter turn makes that (0.5, 1), and adding
    // (2, 0) gives (2.5, 1).
    EXPECT_NEAR(mesh.positions[v + 1].x, 2.5f, 1e-5f); // (3, -0.5) turned about the hand at (2, 0)
    EXPECT_NEAR(mesh.positions[v + 1].y, 1, 1e-5f);
}

TEST_F(SkeletonTest, MalformedDataIsRefusedWithTheReason) {
    // The reason is a fragment of the logged error, so the wording around it may change. In the
    // mesh case three uv pairs make vertices 0 to 2, which is why a triangle naming vertex 3 is
    // refused.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"bones": []})", "at least a root"},
        {R"({"bones": [{"name": "r"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "r"}]})", "listed before"},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "x"}]})", "unknown bone 'x'"},
        {R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "must not decrease"},
        {R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
         "'curve'"},
        {R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"q": {"rotate": [{"time": 0}]}}}}})",
         "unknown bone"},
        {R"({"bones": [{"name": "r", "x": "far"}]})", "'x' is not a number"},
        {R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}], "attachments": {"s": {"m": {"type": "mesh",
            "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3]}}}})",
         "does not exist"},
        {"{not json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Clearing first keeps a message from an earlier case from satisfying this one.
        log->Clear();
        EXPECT_EQ(SkeletonData::ParseText(c.json, "bad"), nullptr) << c.json;
        EXPECT_TRUE(log->Contains(LogLevel::Error, c.reason)) << c.reason;
    }
}

TEST_F(SkeletonTest, SampleCreatureDurationsByExactName) {
    auto creature = SkeletonData::Load("skeletons/creature");
    ASSERT_NE(creature, nullptr);
    // Names match by exact spelling: different case, a mere beginning or an empty name finds
    // nothing, and the duration is then 0 rather than an error.
    struct Case {
        const char* name;
        float duration;
    } cases[] = {{"walk-right", 0.8f},
                 {"walk-left", 0.8f},
                 {"turn-right", 0.4f},
                 {"turn-left", 0.4f},
                 {"Walk-Right", 0},
                 {"walk", 0},
                 {"", 0}};
    auto& o = engine->CreateObject("Creature");
    // The object is inactive while the component is set up, so that its asset name is in place by
    // the time it becomes active.
    o.SetActive(false);
    auto& anim = o.AddComponent<SkeletonAnimation>();
    anim.skeletonDataAsset = "skeletons/creature";
    o.SetActive(true);
    ASSERT_TRUE(anim.IsValid());
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(creature->AnimationDuration(c.name), c.duration) << c.name;
        // The component must give the same answer as the data it was loaded from, for missing
        // names too.
        EXPECT_FLOAT_EQ(anim.AnimationDuration(c.name), c.duration) << c.name;
    }
    // A component without data answers 0 and ignores calls.
    auto& empty = engine->CreateObject("Empty").AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FLOAT_EQ(empty.AnimationDuration("walk-right"), 0.0f);
    empty.SetFlipX(true);
    // Runs the component's frame work without a skeleton, which must do nothing harmful.
    Frames(2);
}

TEST_F(SkeletonTest, ComponentsAdvanceWithTimeScaleAndKeepAnInitialisedSkeleton) {
    auto& o = engine->CreateObject("Creature");
    o.SetActive(false);
    auto& anim = o.AddComponent<SkeletonAnimation>();
    anim.skeletonDataAsset = "skeletons/creature";
    anim.animationName = "walk-right";
    anim.loop = true;
    anim.timeScale = 2;
    auto& ui = o.AddComponent<SkeletonGraphic>();
    ui.skeletonDataAsset = "skeletons/creature";
    ui.animationName = "walk-left";
    o.SetActive(true);
    // Kept to compare addresses; after the forced initialisation below it must not be
    // dereferenced.
    Skeleton* before = anim.GetSkeleton();
    anim.Initialize(false);
    EXPECT_EQ(anim.GetSkeleton(), before) << "initialising again keeps the skeleton";
    // The state has a time scale of its own, and the two multiply.
    anim.State()->timeScale = 0.5f;
    Frames(30); // 0.5 s x 2 x 0.5
    EXPECT_NEAR(anim.State()->GetCurrent(0)->TrackTime(), 0.5f, 1e-3f);
    // The graphic kept its default scale and also reaches 0.5 s, so the scales set on the other
    // component do not leak into it.
    EXPECT_NEAR(ui.State()->GetCurrent(0)->TrackTime(), 0.5f, 1e-3f);
    EXPECT_EQ(anim.Mesh().parts.size(), 6u);
    // Passing true forces a rebuild. Pointers taken from GetSkeleton earlier must then be fetched
    // again.
    anim.Initialize(true);
    EXPECT_NE(anim.GetSkeleton(), before);
}

} // namespace
} // namespace lw::test
