// Object and component lifecycle: calling order, activation, deferred destruction, look-ups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Shared by all recorders, so it shows the order of calls across objects. Tests clear it between
// phases, and each comparison then sees only the calls made since.
std::vector<std::string> journal;

// Writes "label.Callback" for each lifecycle call it receives, which turns the calling order into
// a list of strings that can be compared whole.
class Recorder final : public Component {
    LW_COMPONENT(Recorder)
public:
    std::string label = "r";
    // Runs after the Update entry is written, so whatever it causes shows up behind that entry.
    // Left empty, it is skipped.
    std::function<void(Recorder&)> onUpdate;
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void Update() override {
        journal.push_back(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

Recorder& AddRecorder(Object& o, std::string label) {
    // Add inactive so the label is set before Awake runs.
    bool was = o.ActiveSelf();
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    r.label = std::move(label);
    // For an object that was active, Awake and OnEnable run inside this call, now with the right
    // label. For one that was inactive they stay pending.
    o.SetActive(was);
    return r;
}

class Shape : public Component {
    LW_COMPONENT(Shape)
};
// Registers a key of its own in addition to that of Shape, so look-ups can tell the two apart.
class Round final : public Shape {
    LW_COMPONENT(Round)
};
// Final, but without a key of its own: it must not be mistaken for its base.
class Square final : public Shape {};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The journal is a global and would otherwise still hold the calls of the previous test.
        journal.clear();
        NewScene();
    }
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
    Object& o = engine->CreateObject("A");
    AddRecorder(o, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    // 0.02 s is exactly one fixed step.
    engine->Frame(0.02);
    // Start is delayed from activation to the first frame, and comes before the first FixedUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    journal.clear();
    engine->Destroy(o);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    // A frame of zero length is enough to carry out the destruction. The journal then holds no
    // Update, so an object marked for destruction between frames is not updated once more.
    engine->Frame(0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine->FindByName("A"), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedDuringAFrame) {
    Object& spawner = engine->CreateObject("Spawner");
    Recorder& s = AddRecorder(spawner, "s");
    Object* spawned = nullptr;
    s.onUpdate = [&](Recorder& self) {
        // Update runs every frame, but only the first call may spawn a child and destroy the
        // spawner.
        if (spawned) return;
        spawned = &engine->CreateObject("Child");
        AddRecorder(*spawned, "c");
        // Destroys the object whose own Update is still running. This works because the removal is
        // put off until the callbacks are done.
        engine->Destroy(self.GetObject());
    };
    journal.clear();
    // The expected list has no LateUpdate for the spawner: after Destroy was called in its Update,
    // only OnDisable and OnDestroy follow.
    Frames(1);
    // The new object wakes at once but updates only from the next frame; the destroyed one finishes this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Start", "s.Update", "c.Awake", "c.OnEnable", "s.OnDisable",
                                                 "s.OnDestroy"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal.front(), "c.Start");
    // Searched for and not indexed, because fixed-step calls may stand between Start and Update.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "c.Update"), journal.end());
}

// Pins the order within a hierarchy. Deactivating goes from child to parent and activating from
// parent to child. Destroying disables the parent first, but runs OnDestroy on the child before
// the parent.
TEST_F(LifecycleTest, DeactivatedParentStopsChildrenAndDestroyTakesChildren) {
    Object& parent = engine->CreateObject("Parent");
    Object& child = engine->CreateObject("Child", &parent.GetTransform());
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    Frames(1);
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
    // The child's own flag is untouched. Only its effective state follows the parent, which is why
    // it comes back when the parent does.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    journal.clear();
    Frames(2);
    EXPECT_TRUE(journal.empty()) << "no callbacks under an inactive parent";
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    journal.clear();
    engine->Destroy(parent);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_EQ(engine->FindByName("Child", true), nullptr);
}

TEST_F(LifecycleTest, ComponentsAddedToInactiveObjectsWaitForActivation) {
    Object& o = engine->CreateObject("Sleeper");
    o.SetActive(false);
    // Added directly, as the object is inactive anyway: Awake has not run yet, so the label set on
    // the next line is in time.
    auto& r = o.AddComponent<Recorder>();
    r.label = "z";
    Frames(1);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal.at(0), "z.Awake");
    EXPECT_EQ(journal.at(2), "z.Start");
    journal.clear();
    // Switches off the component alone while its object stays active. OnDisable must come within
    // the call, without waiting for a frame.
    r.SetEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"z.OnDisable"}));
    journal.clear();
    Frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, LookUpsFollowSceneOrderAndActivity) {
    Object& a = engine->CreateObject("A");
    a.SetTag("Guide");
    Object& b = engine->CreateObject("B");
    Object& hidden = engine->CreateObject("Hidden", &b.GetTransform());
    AddRecorder(a, "a");
    AddRecorder(hidden, "h");
    hidden.SetActive(false);
    EXPECT_EQ(engine->FindObjectOfType<Recorder>()->label, "a");
    // The recorder on the inactive object is left out unless the flag asks for it, hence 1 here
    // and 2 below.
    EXPECT_EQ(engine->FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(engine->FindWithTag("Guide"), &a);
    EXPECT_EQ(b.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(b.GetComponentInChildren<Recorder>(true)->label, "h");
    // The search upwards begins at the object itself and finds its component even though the
    // object is inactive.
    EXPECT_EQ(hidden.GetComponentInParent<Recorder>()->label, "h");
    EXPECT_EQ(b.GetTransform().Find("Hidden"), &hidden.GetTransform());
}

TEST_F(LifecycleTest, TransformKeepsWorldPlacementWhenAskedAndConvertsPoints) {
    Object& parent = engine->CreateObject("P");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation({0, 0, 90});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    Object& child = engine->CreateObject("C");
    child.GetTransform().SetPosition({10, 4, 0});
    // Keeping the world position means solving for the local one. The child is (0, 4) away from
    // the parent; turned back by 90 degrees that is (4, 0), and divided by the scale of 2 it is
    // (2, 0).
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    Vec3 local = child.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 2, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
    EXPECT_NEAR(child.GetTransform().Position().y, 4, 1e-4);
    Object& other = engine->CreateObject("O");
    other.GetTransform().SetLocalPosition({1, 0, 0});
    // Here the local position is kept and the world position changes: (1, 0) scaled by 2 is (2,
    // 0), turned by 90 degrees it is (0, 2), and moved by the parent it is (10, 2).
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_NEAR(other.GetTransform().Position().x, 10, 1e-4);
    EXPECT_NEAR(other.GetTransform().Position().y, 2, 1e-4);
    // Going out and back must give the starting point, whatever position, rotation and scale lie
    // between.
    Vec3 back = parent.GetTransform().InverseTransformPoint(parent.GetTransform().TransformPoint({3, -1, 0}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, -1, 1e-4);
    EXPECT_NEAR(other.GetTransform().Rotation().z, 90, 1e-4);
}

TEST_F(LifecycleTest, TypedLookUpsTellFinalClassesFromTheirBase) {
    Object& plain = engine->CreateObject("Plain");
    plain.AddComponent<Shape>();
    EXPECT_NE(plain.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Round>(), nullptr);
    // Square inherits the key of Shape, so a comparison of keys alone would return the plain Shape
    // as a Square.
    EXPECT_EQ(plain.GetComponent<Square>(), nullptr) << "a final class with the base's key";
    Object& round = engine->CreateObject("Round");
    // A component of an unrelated type comes first, so the look-ups have to pass over it.
    round.AddComponent<Recorder>();
    Round& r = round.AddComponent<Round>();
    EXPECT_EQ(round.GetComponent<Round>(), &r);
    EXPECT_EQ(round.GetComponent<Shape>(), &r) << "a base finds its final subclass";
    EXPECT_EQ(round.GetComponent<Square>(), nullptr);
    engine->Destroy(r);
    EXPECT_EQ(round.GetComponent<Round>(), nullptr) << "a component on its way out is not found";
}

TEST_F(LifecycleTest, PointConversionsFollowAParentThatMovesAfterwards) {
    Object& parent = engine->CreateObject("P");
    Object& child = engine->CreateObject("C", &parent.GetTransform());
    Transform& p = parent.GetTransform();
    // Asked once before the parent moves, so that a result remembered from this call would show as
    // a wrong value further down: after the move 5 - 2 gives 3, and with the scale (6 - 2) / 2
    // gives 2.
    EXPECT_NEAR(p.InverseTransformPoint({5, 0, 0}).x, 5, 1e-4);
    p.SetLocalPosition({2, 0, 0});
    EXPECT_NEAR(p.InverseTransformPoint({5, 0, 0}).x, 3, 1e-4);
    child.GetTransform().SetPosition({5, 1, 0});
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 3, 1e-4);
    p.SetLocalScale({2, 2, 1});
    EXPECT_NEAR(p.InverseTransformPoint({6, 0, 0}).x, 2, 1e-4);
    Object& grand = engine->CreateObject("G");
    p.SetParent(&grand.GetTransform(), false);
    grand.GetTransform().SetLocalPosition({0, 10, 0});
    EXPECT_NEAR(p.InverseTransformPoint({2, 10, 0}).x, 0, 1e-4) << "a grandparent's move reaches the inverse";
}

} // namespace
} // namespace lw::test
