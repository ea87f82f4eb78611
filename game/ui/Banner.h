#pragma once
// Banner: one panel of the home screen's banner rotation; it slides up from below the screen's bottom edge
// and back down out of it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class Banner final : public Component {
    LW_COMPONENT(Banner)
public:
    enum class BannerType { None = 0, Rating = 1, MoreApps = 2, Soundtrack = 4 };
    static constexpr float UI_TRANSITION_DURATION = 1.2f;
    static constexpr float SLIDE_DISTANCE = 300;

    void Reflect(Reflector& r) override;
    void Awake() override;
    /// alreadyActive: left open on an earlier visit, so it appears in place.
    void Show(bool alreadyActive);
    void Hide();

    BannerType type = BannerType::None;

private:
    float _restY = 0;
    TweenHandle _move;
};

/// "Rating", "MoreApps", "Soundtrack" or "None".
const char* BannerTypeName(Banner::BannerType type);

} // namespace lw

LW_ENUM_NAMES(lw::Banner::BannerType, {"None", 0}, {"Rating", 1}, {"MoreApps", 2}, {"Soundtrack", 4});
