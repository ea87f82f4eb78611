#pragma once
// Template paths the level components instantiate through the resource loader.

namespace lw {

struct ResourceConstants final {
    /// Standard wisps at their spots and the wisps of the swarm.
    static constexpr const char* Wisp = "Prefabs/Level/Wisp";
    static constexpr const char* HiddenWisp = "Prefabs/Level/HiddenWisp";
    static constexpr const char* SpecialWisp = "Prefabs/Level/SpecialWisp";
    static constexpr const char* StoneCollisionParticles = "Prefabs/Level/StoneCollisionParticles";
};

} // namespace lw
