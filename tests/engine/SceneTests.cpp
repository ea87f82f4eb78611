// Scene files, templates, reflection and the asynchronous scene manager.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "tests/support/EngineFixture.h"

// Loads scenes and templates from test data and checks what arrives in the components, what is
// logged for bad input, and how loading and unloading spread over frames. Components list their
// fields in Reflect and are registered by type name, which is how the loader creates and fills
// them. The tests then look objects up by name and compare fields, references and log lines with
// the data files, so those files and the expected values must change together. Asynchronous
// operations move forward only while frames run.
enum class TestMode { Default = 0, Easy = 1, Hard = 2, Explorer = 3 };
// The numbers repeat the enumerator values above, so a new or renumbered mode has to be changed in
// both lists.
LW_ENUM_NAMES(TestMode, {"Default", 0}, {"Easy", 1}, {"Hard", 2}, {"Explorer", 3});

namespace lw::test {
namespace {

// A plain struct rather than a component: its Reflect is not virtual and it needs no registration.
// It is loaded both as a single nested value and as the element of a list.
struct Inner {
    int depth = 0;
    std::vector<Vec2> points;
    void Reflect(Reflector& r) {
        r.Field("depth", depth);
        r.Field("points", points);
    }
};

class EveryField final : public Component {
    LW_COMPONENT(EveryField)
public:
    bool flag = false;
    // The default differs from the values the data files supply (7 and 3), so a field that was
    // skipped can be told from one that was loaded.
    int count = 1;
    int64_t big = 0;
    float speed = 1;
    double precise = 0;
    std::string label;
    Vec2 offset;
    Vec3 where;
    Vec4 tint4;
    Color tint;
    TestMode mode = TestMode::Default;
    TestMode modeByNumber = TestMode::Default;
    std::vector<float> values;
    std::vector<std::string> names;
    Inner inner;
    std::vector<Inner> inners;
    Ref<Object> target;
    Ref<EveryField> targetComponent;
    std::vector<Ref<Object>> targets;
    // The strings are the keys looked up in the data and quoted in error messages. Renaming one
    // breaks the scene files that use it and the expected log lines, even if the member keeps its
    // name.
    void Reflect(Reflector& r) override {
        r.Field("flag", flag);
        r.Field("count", count);
        r.Field("big", big);
        r.Field("speed", speed);
        r.Field("precise", precise);
        r.Field("label", label);
        r.Field("offset", offset);
        r.Field("where", where);
        r.Field("tint4", tint4);
        r.Field("tint", tint);
        r.Field("mode", mode);
        r.Field("modeByNumber", modeByNumber);
        r.Field("values", values);
        r.Field("names", names);
        r.Field("inner", inner);
        r.Field("inners", inners);
        r.Field("target", target);
        r.Field("targetComponent", targetComponent);
        r.Field("targets", targets);
    }
};
// Without registration the loader would report an unknown component type and leave the component
// out.
LW_REGISTER_COMPONENT(EveryField);

// Holds a reference to an object and one to a component, so copying can be checked for both kinds.
class Linker final : public Component {
    LW_COMPONENT(Linker)
public:
    std::string label;
    Ref<Object> other;
    Ref<Linker> peer;
    void Reflect(Reflector& r) override {
        r.Field("label", label);
        r.Field("other", other);
        r.Field("peer", peer);
    }
};
LW_REGISTER_COMPONENT(Linker);

// Shared by all probes and not reset by the fixture's instances, so a test that reads them has to
// zero them first.
int probesAwake = 0, probesDestroyed = 0;
class LoadProbe final : public Component {
    LW_COMPONENT(LoadProbe)
public:
    void Awake() override { ++probesAwake; }
    void OnDestroy() override { ++probesDestroyed; }
};
LW_REGISTER_COMPONENT(LoadProbe);

using SceneTest = EngineFixture;

TEST_F(SceneTest, ReflectionLoadsEveryFieldKind) {
    Scene* scene = engine->Scenes().LoadScene("AllFields");
    ASSERT_NE(scene, nullptr);
    Object* holder = engine->FindByName("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Tag(), "Guide");
    EXPECT_EQ(holder->Layer(), 4);
    EXPECT_EQ(holder->GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(holder->GetTransform().LocalRotation().z, 45);
    auto* f = holder->GetComponent<EveryField>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, 7);
    // Nine billion does not fit in 32 bits, so this fails if the number passes through an int on
    // its way.
    EXPECT_EQ(f->big, 9000000000LL);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_DOUBLE_EQ(f->precise, 0.125);
    EXPECT_EQ(f->label, "hello");
    EXPECT_EQ(f->offset, Vec2(3, -1));
    EXPECT_EQ(f->where, Vec3(1, 2, 3));
    EXPECT_EQ(f->tint4, (Vec4{1, 2, 3, 4}));
    // The green channel was given as the byte 128 and arrives as 128 / 255, about 0.502.
    EXPECT_NEAR(f->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->mode, TestMode::Hard);
    EXPECT_EQ(f->modeByNumber, TestMode::Explorer);
    EXPECT_EQ(f->values, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(f->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f->inner.depth, 4);
    ASSERT_EQ(f->inner.points.size(), 2u);
    EXPECT_EQ(f->inner.points[1], Vec2(2, 3));
    ASSERT_EQ(f->inners.size(), 2u);
    EXPECT_EQ(f->inners[1].depth, 2);
    Object* other = engine->FindByName("Other");
    EXPECT_EQ(f->target.Get(), other);
    EXPECT_EQ(f->targetComponent.Get(), other->GetComponent<EveryField>());
    ASSERT_EQ(f->targets.size(), 2u);
    // The list refers back to the very object that holds it, so references within a scene may form
    // cycles.
    EXPECT_EQ(f->targets[0].Get(), holder);
    // Good data must load without a single line from the loader, warnings included.
    EXPECT_EQ(log->Count("[SceneLoader]"), 0u);
    // References are weak: they turn null when the target goes.
    engine->Destroy(*other);
    // Destroy takes effect during the next frame; the references are checked after it.
    Frames(1);
    EXPECT_FALSE(f->target);
    EXPECT_FALSE(f->targetComponent);
}

TEST_F(SceneTest, BadDataLogsOneClearErrorEachAndLoadsTheRest) {
    Scene* scene = engine->Scenes().LoadScene("BadData");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine->FindByName("Good")->GetComponent<EveryField>()->count, 3);
    auto* wrong = engine->FindByName("WrongKind")->GetComponent<EveryField>();
    EXPECT_EQ(wrong->count, 1) << "a wrong kind keeps the default";
    EXPECT_FLOAT_EQ(wrong->speed, 1.5f) << "the other fields still load";
    EXPECT_EQ(engine->FindByName("Unknown")->GetComponent<EveryField>()->label, "survivor");
    EXPECT_FALSE(engine->FindByName("Dangling")->GetComponent<EveryField>()->target);
    // The message names scene, object, component and field, so a mistake can be found in the file.
    // The count of one also catches the same error being logged twice.
    EXPECT_EQ(log->Count("BadData: object 'WrongKind' component 'EveryField': field 'count': expected a number"), 1u);
    EXPECT_EQ(log->Count("BadData: object 'Unknown': unknown component type \"NoSuchComponent\""), 1u);
    EXPECT_EQ(log->Count("BadData: object 'Dangling' component 'EveryField' field 'target': no object or component "
                         "has id 404"),
              1u);
    EXPECT_EQ(log->Count("unknown template \"Prefabs/Test/Missing\""), 1u);
}

TEST_F(SceneTest, UnknownAndUnsafeNamesAreLoggedNotFatal) {
    EXPECT_EQ(engine->Scenes().LoadScene("NoSuchScene"), nullptr);
    EXPECT_EQ(engine->Instantiate("Prefabs/Nothing/Here"), nullptr);
    EXPECT_EQ(engine->Instantiate("../../etc/passwd"), nullptr);
    EXPECT_FALSE(Resources::LoadText("/etc/passwd").has_value());
    // Stepping down into config and then up twice still ends above the root, so looking at the
    // start of the path is not enough.
    EXPECT_FALSE(Resources::LoadText("config/../../secret").has_value());
    EXPECT_TRUE(log->Contains("Scene not found: NoSuchScene"));
    EXPECT_TRUE(log->Contains("Refusing unsafe resource path \"../../etc/passwd\""));
    EXPECT_TRUE(log->Contains("Refusing unsafe resource path \"/etc/passwd\""));
}

TEST_F(SceneTest, TemplateReferencesPointIntoEachCopy) {
    NewScene();
    // Two copies of one template are needed: a reference left pointing at the first copy, or at
    // the template, shows up in the second.
    Object* a = engine->Instantiate("Prefabs/Test/Pair");
    Object* b = engine->Instantiate("Prefabs/Test/Pair");
    ASSERT_TRUE(a && b);
    auto* la = a->GetComponent<Linker>();
    auto* lb = b->GetComponent<Linker>();
    Object* partnerA = &a->GetTransform().GetChild(0)->GetObject();
    EXPECT_EQ(la->other.Get(), partnerA);
    EXPECT_EQ(la->peer.Get(), partnerA->GetComponent<Linker>());
    EXPECT_EQ(partnerA->GetComponent<Linker>()->other.Get(), a);
    EXPECT_EQ(lb->other.Get(), &b->GetTransform().GetChild(0)->GetObject());
    // A copy of a live object remaps the same way, and keeps references that leave the copied tree.
    Object& outside = engine->CreateObject("Outside");
    partnerA->GetComponent<Linker>()->peer = nullptr;
    // Changed on the live object, so finding it in the copy proves that the copy is made from
    // current state and not from the template.
    la->label = "edited";
    Object* c = engine->Instantiate(*a);
    auto* lc = c->GetComponent<Linker>();
    EXPECT_EQ(lc->label, "edited");
    EXPECT_EQ(lc->other.Get(), &c->GetTransform().GetChild(0)->GetObject());
    EXPECT_NE(lc->other.Get(), partnerA);
    // This target lies outside the copied tree and has no counterpart in the copy, so the copy
    // must point at the same object.
    la->other = &outside;
    Object* d = engine->Instantiate(*a);
    EXPECT_EQ(d->GetComponent<Linker>()->other.Get(), &outside);
}

TEST_F(SceneTest, AsyncLoadRisesOverFramesHoldsActivationAndUnloadDestroys) {
    probesAwake = probesDestroyed = 0;
    auto op = engine->Scenes().LoadSceneAsync("Scenes/Test/BigScene");
    // Set before the first frame, so the load cannot activate before it is held.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed.Subscribe([&](AsyncOperation&) { completed = true; });
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        progress.push_back(op->Progress());
    }
    // Sorted here means that progress never falls; equal neighbours are allowed, as when it rests
    // at 0.9.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 0.5f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "held activation stops short of 1";
    EXPECT_FALSE(op->IsDone());
    // While held, the scene stays invisible to the game: no Awake has run and looking it up by
    // name finds nothing.
    EXPECT_EQ(probesAwake, 0);
    EXPECT_EQ(engine->Scenes().GetSceneByName("BigScene"), nullptr);
    op->allowSceneActivation = true;
    // Once released, a single frame wakes the 300 probes, raises completed and takes progress to
    // 1.
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(probesAwake, 300);
    ASSERT_NE(engine->Scenes().GetSceneByName("BigScene"), nullptr);
    auto unload = engine->Scenes().UnloadSceneAsync("BigScene");
    // The request only queues the work; the objects are destroyed in the next frame.
    EXPECT_FALSE(unload->IsDone());
    Frames(1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(probesDestroyed, 300);
    EXPECT_EQ(engine->Scenes().GetSceneByName("BigScene"), nullptr);
}

TEST_F(SceneTest, SingleLoadReplacesEverySceneAndUnusedAssetsAreReleased) {
    // Additive keeps what is loaded, so the single load below has more than one scene to replace.
    engine->Scenes().LoadScene("AllFields", LoadSceneMode::Additive);
    NewScene("Extra");
    engine->Instantiate("Prefabs/Test/Pair");
    size_t cachedWithTemplate = Resources::CachedCount();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u) << "the loaded scene still uses the template";
    auto op = engine->Scenes().LoadSceneAsync("BadData", LoadSceneMode::Single);
    Frames(4);
    ASSERT_TRUE(op->IsDone());
    auto loaded = engine->Scenes().LoadedScenes();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->Name(), "BadData");
    // With its scene replaced, the template has no user left and can go.
    EXPECT_GE(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_LT(Resources::CachedCount(), cachedWithTemplate);
}

// An unload still waiting in the queue when a single load replaces every scene has nothing left to unload:
// it finishes without touching the scene that is already gone.
TEST_F(SceneTest, AQueuedUnloadOutlivedByASingleLoadTouchesNothing) {
    Scene* first = engine->Scenes().LoadScene("AllFields");
    ASSERT_NE(first, nullptr);
    // No frame runs between this request and the next load, so the unload is still queued when its
    // scene disappears.
    auto unload = engine->Scenes().UnloadSceneAsync(*first);
    // From here on first must not be used, as the default load mode has replaced its scene.
    ASSERT_NE(engine->Scenes().LoadScene("BigScene"), nullptr);
    Frames(3);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_NE(engine->Scenes().GetSceneByName("BigScene"), nullptr);
    EXPECT_EQ(engine->Scenes().GetSceneByName("AllFields"), nullptr);
}

} // namespace
} // namespace lw::test
