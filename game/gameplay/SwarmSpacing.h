#pragma once
// Keeps a swarm wisp at a distance from its neighbours and out of the guide's face. The follow spring pulls every
// wisp to the guide's centre; without this the swarm piles up into one bright blot over the guide. Each physics
// step a wisp of the swarm adds a push away from every neighbour closer than `spacing` and away from the guide
// while it is closer than `guideClearance`, each growing linearly as the gap closes. A wisp waiting at its
// collect spot is left alone.

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/SwarmWisp.h"

namespace lw {

class SwarmSpacing final : public Component {
    LW_COMPONENT(SwarmSpacing)
public:
    /// Neighbours closer than this (world units) push each other apart.
    float spacing = 0.45f;
    /// Velocity change per step for two wisps on top of each other; half of it at half the spacing.
    float separation = 0.3f;
    /// The guide keeps wisps this far from its centre.
    float guideClearance = 0.55f;
    /// Velocity change per step for a wisp at the guide's centre.
    float guideSeparation = 1.5f;

    void Reflect(Reflector& r) override;
    void FixedUpdate() override;

    /// The velocity change for a wisp at self among the other wisps' positions (self may be among them: a
    /// neighbour at exactly the same place is skipped, as its direction is unknown).
    Vec2 Push(Vec2 self, std::span<const Vec2> neighbours, Vec2 guide) const;
    /// For every wisp of a swarm sorted by x: the push of its neighbours within spacing (not the guide's), as
    /// Push works it out for that wisp's span of the list.
    static void PushAll(std::span<const Vec2> sorted, float spacing, float separation, std::vector<Vec2>& out);

private:
    size_t _wispIndex = static_cast<size_t>(-1);
    Ref<SwarmWisp> _wisp;
    Ref<Rigidbody2D> _body;
};

} // namespace lw
