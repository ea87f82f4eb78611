// A collection cell: inactive cells are darkened and cannot be pressed; highlighting brings one to the front
// with its sparkles.

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/ui/CollectionItem.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Puts a collection cell together from a toggle and a child particle object, then checks how it
// looks at rest, when switched on and off, and when highlighted. The cell is built on an inactive
// object and activated only once its sparkles are assigned, so its start-up finds everything in
// place. One frame then passes before a test begins.
class CollectionItemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        Object& o = engine->CreateObject("Item");
        o.SetActive(false);
        toggle = &o.AddComponent<Toggle>();
        sparkles = &engine->CreateObject("Sparkles", &o.GetTransform());
        sparkles->AddComponent<ParticleSystem>();
        item = &o.AddComponent<CollectionItem>();
        item->particles = sparkles;
        // A scale other than one, so the first test can tell that the item itself sets it back to
        // one.
        o.GetTransform().SetLocalScale({2, 2, 1});
        o.SetActive(true);
        Frames(1);
    }
    Toggle* toggle = nullptr;
    Object* sparkles = nullptr;
    CollectionItem* item = nullptr;
};

TEST_F(CollectionItemTest, StartsQuietAndShowsItsState) {
    EXPECT_FALSE(sparkles->ActiveSelf()) << "sparkles wait for a highlight";
    EXPECT_EQ(item->GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(item->inactiveColors.normalColor, (Color{0, 0, 0, 0.75f}));
    item->SetIsActive(true);
    EXPECT_TRUE(toggle->IsOn());
    // Even an active cell's toggle stays closed to input; being on only shows the state.
    EXPECT_FALSE(toggle->interactable);
    item->SetIsActive(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggle->disabledColor, (Color{0, 0, 0, 0.75f})) << "inactive items show darkened";
}

TEST_F(CollectionItemTest, HighlightComesToTheFrontWithSparkles) {
    item->GetTransform().SetPosition({3, 4, 0});
    item->Highlight();
    // Only the depth changes, from 0 to -10; x and y stay where the cell was.
    EXPECT_EQ(item->GetTransform().Position(), Vec3(3, 4, -10));
    EXPECT_TRUE(sparkles->ActiveSelf());
    EXPECT_TRUE(sparkles->GetComponent<ParticleSystem>()->IsPlaying());
    // An unknown id is reported in the log, and the call still returns normally.
    item->SetItem("NoSuchItem");
    EXPECT_TRUE(log->Contains("[CollectionItem::SetItem] No item id=NoSuchItem"));
}

} // namespace
} // namespace lw::test
