// A shake on a camera that keeps following: the shake rides on top of the follow movement, and when it ends
// the camera is exactly where following alone would have put it.

#include <gtest/gtest.h>

#include "game/world/PositionShaker.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

class Follower final : public Component {
    LW_COMPONENT(Follower)
public:
    // Moves from wherever the object is, as the level camera does.
    void LateUpdate() override {
        Vec3 p = GetTransform().Position();
        GetTransform().SetPosition({p.x + 0.05f, p.y, p.z});
    }
};

TEST(CameraShakeFollowTest, TheShakeRidesOnTopAndLeavesTheFollowPathUntouched) {
    Log::SetStderrEnabled(false);
    Engine engine({true, false, 3});
    engine.CreateScene("Shake");
    Object& camera = engine.CreateObject("Camera");
    camera.AddComponent<Follower>();
    auto& shaker = camera.AddComponent<PositionShaker>();
    shaker.strength = 0.5f;
    for (int i = 0; i < 3; ++i) engine.Frame(0.02);
    shaker.Shake(0.4f);
    float largestSideways = 0;
    for (int i = 0; i < 30; ++i) {
        engine.Frame(0.02);
        largestSideways = std::max(largestSideways, std::fabs(camera.GetTransform().Position().y));
    }
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_GT(largestSideways, 0.05f) << "it did shake";
    EXPECT_NEAR(camera.GetTransform().Position().x, 33 * 0.05f, 1e-4) << "following went on as if unshaken";
    EXPECT_NEAR(camera.GetTransform().Position().y, 0, 1e-5);
}

} // namespace
} // namespace lw::test
