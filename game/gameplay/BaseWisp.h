#pragma once
// What every wisp has: the scene's guide, swarm and level settings, its attraction and light values, its own
// light, its particles, and the steering component whose modifier list its kind chooses. The kinds react to
// the modifiers' "notify" and "clear" flags; that is how a waiting wisp becomes a collected one.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/gameplay/WispStearingBehaviour.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelSettings.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/WispParticles.h"

namespace lw {


class BaseWisp : public Component {
    LW_COMPONENT(BaseWisp)
public:
    Ref<lw::GuideView> Guide;
    Ref<lw::SwarmView> SwarmView;
    Ref<lw::LevelSettings> LevelSettings;
    float AttractionAggressivity = 1;
    float AttractionRadius = 4;
    /// Light added to the guide's reserve when this wisp is collected.
    float LightRecharge = 1;
    bool superCharge = false;
    /// Ceiling of the reserve when a supercharged wisp is collected (may exceed 1).
    float superChargeLimit = 1;
    /// The object of the first mesh renderer among the wisp's children (its light).
    Ref<Object> LightRenderer;
    Ref<lw::WispParticles> WispParticles;

    void Reflect(Reflector& r) override;
    /// Finds the scene's guide, swarm and level settings, the wisp's light and particles.
    void Awake() override;
    void OnDestroy() override;

    /// Gives the wisp its steering: the object's steering component (added if missing) with this kind's list.
    void AddDroneBehaviour();
    /// Sets "_LightStrength" on the wisp's light.
    void SetLightStrength(float value);
    /// The strength last given to the wisp's light.
    float LightStrength() const { return _lightStrength; }

    virtual void HandleModifierCleared(IPhysicModifier& modifier);
    virtual void HandleModifierNotify(IPhysicModifier& modifier);
    /// This kind's steering modifiers; a plain wisp has none.
    virtual WispStearingBehaviour::ModifierList GetModifiers(WispStearingBehaviour& steering);

protected:
    Ref<WispStearingBehaviour> _steering;

private:
    void Unsubscribe();

    EventHandle _clearedHandle = 0;
    EventHandle _notifyHandle = 0;
    float _lightStrength = 0;
};

} // namespace lw
