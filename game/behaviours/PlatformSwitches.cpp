/*
 * Registers the platform and device switches and carries out those that act on waking: two hide
 * their own object, and one turns listed objects on and off when the device counts as low-end.
 */
#include "game/behaviours/PlatformSwitches.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/world/LowEndDevice.h"

namespace lw {

LW_REGISTER_COMPONENT(iPhoneXElement);
LW_REGISTER_COMPONENT(iOSOnly);
LW_REGISTER_COMPONENT(AndroidOnly);
LW_REGISTER_COMPONENT(NoExternalLinkSwitcher);
LW_REGISTER_COMPONENT(LowEndDeviceSwitcher);
LW_REGISTER_COMPONENT(LowEndDeviceParticleSystemLimiter);
LW_REGISTER_COMPONENT(SetSortingLayer);
LW_REGISTER_COMPONENT(SortingLayerExposed);
LW_REGISTER_COMPONENT(ParticleEdgeEmitterGizmo);
LW_REGISTER_COMPONENT(RespawnMaskGizmo);

void iPhoneXElement::Awake() {
    GetObject().SetActive(false);
}
void iOSOnly::Awake() {
    GetObject().SetActive(false);
}

void NoExternalLinkSwitcher::Reflect(Reflector& r) {
    r.Field("items", items);
}

void LowEndDeviceSwitcher::Reflect(Reflector& r) {
    r.Field("enableItems", enableItems);
    r.Field("disableItems", disableItems);
}
// On other devices the scene's own settings stand. Empty references are skipped, and since
// disabling comes second, an object in both lists ends up off.
void LowEndDeviceSwitcher::Awake() {
    if (!LowEndDevice::IsLowEndDevice()) return;
    for (auto& o : enableItems)
        if (o) o->SetActive(true);
    for (auto& o : disableItems)
        if (o) o->SetActive(false);
}

} // namespace lw
