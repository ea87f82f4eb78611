#pragma once
// Switches by platform and device class. This build is not for iOS and no device counts as low-end, so the
// iOS-only pieces hide themselves and everything else stays as the scene has it. Also the editor markers that
// carry no behaviour while the game runs.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class iPhoneXElement final : public Component {
    LW_COMPONENT(iPhoneXElement)
public:
    void Awake() override;
};

class iOSOnly final : public Component {
    LW_COMPONENT(iOSOnly)
public:
    void Awake() override;
};

class AndroidOnly final : public Component {
    LW_COMPONENT(AndroidOnly)
};

/// Items that would hide where a store forbids outside links; no store here does, so they stay.
class NoExternalLinkSwitcher final : public Component {
    LW_COMPONENT(NoExternalLinkSwitcher)
public:
    std::vector<Ref<Object>> items;
    void Reflect(Reflector& r) override;
};

/// Items that a low-end device would switch; none is low-end, so nothing changes.
class LowEndDeviceSwitcher final : public Component {
    LW_COMPONENT(LowEndDeviceSwitcher)
public:
    std::vector<Ref<Object>> enableItems;
    std::vector<Ref<Object>> disableItems;
    void Reflect(Reflector& r) override;
    void Awake() override;
};

class LowEndDeviceParticleSystemLimiter final : public Component {
    LW_COMPONENT(LowEndDeviceParticleSystemLimiter)
};

class SetSortingLayer final : public Component {
    LW_COMPONENT(SetSortingLayer)
};
class SortingLayerExposed final : public Component {
    LW_COMPONENT(SortingLayerExposed)
};
class ParticleEdgeEmitterGizmo final : public Component {
    LW_COMPONENT(ParticleEdgeEmitterGizmo)
};
class RespawnMaskGizmo final : public Component {
    LW_COMPONENT(RespawnMaskGizmo)
};

} // namespace lw
