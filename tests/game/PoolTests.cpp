// The template instance pool: hand-out order, parking of returned instances, naming, copies of the template.

#include <gtest/gtest.h>

#include <vector>

#include "game/behaviours/TemplateInstancePool.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Drives a TemplateInstancePool through Get and Return and compares Object pointers to tell a
// reused instance from a new copy. SetUp wires the template and both event subscriptions before a
// test body runs, so each test starts with an empty pool and every copy or return is recorded. The
// lists grow through the whole test, so bodies clear created where only later copies should count.
class PoolTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        Object& owner = engine->CreateObject("Splashes");
        // Away from the origin, so an instance parked under the pool lands at (10, 5, 0) in the
        // world and a wrong parent shows.
        owner.GetTransform().SetPosition({10, 5, 0});
        pool = &owner.AddComponent<TemplateInstancePool>();
        templ = &engine->CreateObject("Splash");
        templ->GetTransform().SetPosition({1, 2, 0});
        engine->CreateObject("Drop", &templ->GetTransform());
        pool->templateObject = templ;
        pool->onInstantiate.Subscribe([this](Object& o) { created.push_back(&o); });
        pool->onReturn.Subscribe([this](Object& o) {
            // Parked before the handlers hear of it.
            EXPECT_FALSE(o.ActiveSelf());
            returned.push_back(&o);
        });
    }

    TemplateInstancePool* pool = nullptr;
    Object* templ = nullptr;
    std::vector<Object*> created, returned;
};

TEST_F(PoolTest, AnEmptyPoolMakesCopiesOfTheTemplateWithItsChildren) {
    Object* a = pool->Get();
    Object* b = pool->Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, templ);
    EXPECT_EQ(created, (std::vector<Object*>{a, b}));
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(a->GetTransform().GetChild(0)->GetObject().Name(), "Drop");
    // Still one child: copying neither moved Drop out of the template nor parented the copies
    // under it.
    EXPECT_EQ(templ->GetTransform().ChildCount(), 1u);

    // A template kept inactive (as owners do for templates built by code) gives inactive copies.
    templ->SetActive(false);
    EXPECT_FALSE(pool->Get()->ActiveSelf());
}

TEST_F(PoolTest, ReturnedInstancesComeBackLastInFirstOutBeforeAnyNewCopy) {
    Object* a = pool->Get();
    Object* b = pool->Get();
    // Forgets the first two copies, so an empty list further down proves that both later calls
    // reused instances.
    created.clear();
    pool->Return(*a);
    pool->Return(*b);
    EXPECT_EQ(returned, (std::vector<Object*>{a, b}));
    EXPECT_EQ(pool->IdleCount(), 2u);
    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), a);
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_TRUE(created.empty());

    // Handed out again, an instance comes back inactive and parked; the caller activates it.
    pool->Return(*a);
    Object* again = pool->Get();
    EXPECT_EQ(again, a);
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_EQ(pool->IdleCount(), 0u);
    // The only idle instance is already out, so this call has to copy.
    Object* fresh = pool->Get();
    EXPECT_EQ(created, (std::vector<Object*>{fresh}));
}

TEST_F(PoolTest, ReturnParksTheInstanceUnderThePoolOrWhereItIs) {
    Object& elsewhere = engine->CreateObject("Elsewhere");
    elsewhere.GetTransform().SetPosition({-4, 0, 0});
    for (bool collect : {true, false}) {
        SCOPED_TRACE(collect);
        pool->collectInactiveItems = collect;
        Object* o = pool->Get();
        o->GetTransform().SetParent(&elsewhere.GetTransform());
        // An offset from the parent gives Return something to reset; without it the zero check
        // below could pass by itself.
        o->GetTransform().SetLocalPosition({3, 3, 0});
        pool->Return(*o);
        Transform* expectedParent = collect ? &pool->GetTransform() : &elsewhere.GetTransform();
        EXPECT_EQ(o->GetTransform().Parent(), expectedParent);
        EXPECT_EQ(o->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
        EXPECT_EQ(o->GetTransform().Position(), expectedParent->Position());
        EXPECT_FALSE(o->ActiveSelf());
        // Found again even when parked outside the pool's own transform. Taking it out also
        // empties the pool, so the second pass works on a new copy.
        EXPECT_EQ(pool->Get(), o);
    }
}

TEST_F(PoolTest, TheNameCountsIdleInstancesOnlyWhenAsked) {
    Object* a = pool->Get();
    Object* b = pool->Get();
    EXPECT_EQ(pool->GetObject().Name(), "Splashes (Pooled:0)");
    pool->Return(*a);
    pool->Return(*b);
    EXPECT_EQ(pool->GetObject().Name(), "Splashes (Pooled:2)");
    pool->Get();
    EXPECT_EQ(pool->GetObject().Name(), "Splashes (Pooled:1)");

    pool->shouldUpdateName = false;
    pool->GetObject().SetName("Music");
    // Idle goes from 1 to 0 and back to 1; the next two calls reuse that instance and then make a
    // copy. None of these paths may touch the name.
    pool->Return(*pool->Get());
    pool->Get();
    pool->Get();
    EXPECT_EQ(pool->GetObject().Name(), "Music");
}

TEST_F(PoolTest, AnInstanceReturnedTwiceIsHandedOutOnce) {
    Object* a = pool->Get();
    pool->Return(*a);
    pool->Return(*a);
    EXPECT_EQ(pool->IdleCount(), 1u);
    EXPECT_EQ(returned.size(), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[TemplateInstancePool::Return]"));
    EXPECT_EQ(pool->Get(), a);
    // Had the second return been stored, this call would give the same instance to two holders.
    EXPECT_NE(pool->Get(), a);
}

TEST_F(PoolTest, IdleInstancesDestroyedFromOutsideAreSkipped) {
    Object* a = pool->Get();
    Object* b = pool->Get();
    pool->Return(*a);
    pool->Return(*b);
    engine->Destroy(*b);
    EXPECT_EQ(pool->Get(), a); // b is going away at the end of the frame
    pool->Return(*a);
    engine->Destroy(*a);
    // Lets the destruction finish, so the pool now holds an entry whose object is gone, not just
    // marked as b was.
    Frames(1);
    created.clear();
    Object* c = pool->Get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(created, (std::vector<Object*>{c}));
}

TEST_F(PoolTest, WithoutATemplateAnEmptyPoolHandsOutNothing) {
    pool->templateObject = nullptr;
    EXPECT_EQ(pool->Get(), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[TemplateInstancePool::Get]"));
    // Returned instances are still handed out.
    Object& o = engine->CreateObject("Loose");
    // The pool did not create this object, yet it takes it in: a template is needed only for
    // making copies.
    pool->Return(o);
    EXPECT_EQ(pool->Get(), &o);
}

} // namespace
} // namespace lw::test
