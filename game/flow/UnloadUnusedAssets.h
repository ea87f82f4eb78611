#pragma once

#include "engine/core/Component.h"

namespace lw {

/// Releases the assets no loaded scene uses any more, each time it is enabled.
class UnloadUnusedAssets final : public Component {
    LW_COMPONENT(UnloadUnusedAssets)
public:
    void OnEnable() override;
};

} // namespace lw
