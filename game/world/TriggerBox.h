#pragma once
// A trigger zone whose reactions are handed in by code: onTrigger runs whenever anything enters (the geyser
// switches itself on and off through it), onAwake when the zone is created.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace lw {

class TriggerBox final : public Component {
    LW_COMPONENT(TriggerBox)
public:
    /// Objects this zone acts on, kept for the level author's overview only.
    std::vector<Ref<Object>> connectedObjects;
    Event<> onTrigger;
    Event<> onAwake;
    Color color{1, 0, 0, 0.5f};

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lw
