#pragma once
// RespawnSpotView: a respawn flower's trigger zone. When the guide flies in, it tells its mediator the spot's
// id; the mediator decides whether the spot becomes the respawn point. The three animations are the flower's.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/View.h"

namespace lw {

class RespawnFlowerController;

class RespawnSpotView final : public View {
    LW_COMPONENT(RespawnSpotView)
public:
    Ref<RespawnFlowerController> respawnFlower;
    /// Unique within the level; stored as the respawn point.
    std::string id;
    /// Raised with id when the guide enters the trigger.
    Event<const std::string&> onPlayerEnteredTrigger;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    /// The flower opens: its activate sequence, looping the last clip.
    void SetRespawnSpotActive();
    /// An attempt resumes here: the respawn sequence, looping the last clip.
    void PlayRespawnAnimation();
    /// The resumed attempt has started: the dissolve sequence, once.
    void PlayDissolveAnimation();
};

} // namespace lw
