#pragma once

#include <string>

#include "engine/core/Component.h"

namespace lw {

/// Marks an object that is shown only in one language.
class LocalizedContent final : public Component {
    LW_COMPONENT(LocalizedContent)
public:
    void Reflect(Reflector& r) override;

    std::string language;
};

} // namespace lw
