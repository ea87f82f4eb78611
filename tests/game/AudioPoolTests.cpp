// The instance pool that keeps the loop and music track objects: order of reuse, parenting and naming.

#include <gtest/gtest.h>

#include "game/audio/TemplateInstancePool.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

class AudioPoolTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        Object& owner = engine->CreateObject("Pool");
        pool = &owner.AddComponent<TemplateInstancePool>();
        Object& templateObject = engine->CreateObject("Item", &owner.GetTransform());
        // Copies take over the template's active state, so they come out of the pool inactive and
        // the user switches them on.
        templateObject.SetActive(false);
        pool->templateObject = &templateObject;
        // The two counters tell a newly made copy from a reused one, which the pointer from Get
        // alone does not show.
        pool->onInstantiate.Subscribe([this](Object&) { ++made; });
        pool->onReturn.Subscribe([this](Object&) { ++returned; });
    }
    TemplateInstancePool* pool = nullptr;
    int made = 0;
    int returned = 0;
};

TEST_F(AudioPoolTest, ReturnedInstancesComeBackLastInFirstOutBeforeNewCopies) {
    Object* a = pool->Get();
    Object* b = pool->Get();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(a->ActiveSelf()) << "a copy is as active as the template";
    a->SetActive(true);
    b->SetActive(true);
    pool->Return(*a);
    pool->Return(*b);
    EXPECT_EQ(returned, 2);
    EXPECT_FALSE(a->ActiveSelf());
    // a went back first and b second, so b lies on top and comes out first.
    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), a);
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_EQ(made, 2) << "nothing new while instances were idle";
    // Both instances are out again, so this request has to make a third.
    pool->Get();
    EXPECT_EQ(made, 3);
}

TEST_F(AudioPoolTest, ReturnParksUnderThePoolAtTheOriginUnlessCollectingIsOff) {
    Object& elsewhere = engine->CreateObject("Elsewhere");
    for (bool collect : {true, false}) {
        SCOPED_TRACE(collect);
        pool->collectInactiveItems = collect;
        Object* item = pool->Get();
        item->GetTransform().SetParent(&elsewhere.GetTransform(), false);
        // Moves the item off the origin so that the reset on return can be seen. The reset is
        // expected with collecting on and off; only the parent differs.
        item->GetTransform().SetLocalPosition({4, 5, 0});
        pool->Return(*item);
        EXPECT_EQ(item->GetTransform().Parent(), collect ? &pool->GetTransform() : &elsewhere.GetTransform());
        EXPECT_EQ(item->GetTransform().LocalPosition().x, 0);
        EXPECT_FALSE(item->ActiveSelf());
        // Takes the idle item out again, so the next round gets a new copy instead of the one this
        // round has used.
        pool->Get();
    }
}

TEST_F(AudioPoolTest, ADoubleReturnIsIgnoredAndTheNameFollowsTheSwitch) {
    Object* item = pool->Get();
    EXPECT_NE(pool->GetObject().Name().find("(Pooled:0)"), std::string::npos);
    pool->Return(*item);
    // Without the guard the item would be idle twice, and two later calls of Get would give the
    // same object to two users.
    pool->Return(*item);
    EXPECT_EQ(pool->IdleCount(), 1u) << "one instance is never handed out twice";
    EXPECT_NE(pool->GetObject().Name().find("(Pooled:1)"), std::string::npos);

    pool->shouldUpdateName = false;
    std::string name = pool->GetObject().Name();
    // The idle count falls from 1 to 0 here, yet the name keeps its old "(Pooled:1)".
    pool->Get();
    EXPECT_EQ(pool->GetObject().Name(), name);
}

} // namespace
} // namespace lw::test
