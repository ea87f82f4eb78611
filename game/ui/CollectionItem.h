#pragma once
// CollectionItem: one cell of a collection list (a picture of a collected thing). Inactive cells show darkened
// and cannot be pressed; a highlighted cell comes to the front, grows and sparkles.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"

namespace lw {

/// The colours of a pressable element in its states.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    void Reflect(Reflector& r);
};

class CollectionItem final : public Component {
    LW_COMPONENT(CollectionItem)
public:
    Ref<Image> background;
    Ref<Object> highlightAnimation;
    Ref<Object> checkmarkAnimation;
    Ref<Object> checkMark;
    Ref<Object> particles;
    ColorBlock inactiveColors;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;

    bool IsActive() const { return _isActive; }
    /// Stores the state, switches the toggle on this object accordingly and makes it non-interactive;
    /// inactive items get a darkened disabled colour.
    void SetIsActive(bool active);
    /// Shows the item "Prefabs/Items/<id>": its first sprite becomes the background at native size.
    void SetItem(const std::string& id);
    /// Brings the item to the front, plays "scale_up" and starts the sparkles.
    void Highlight();
    /// Plays "bounce".
    void Bounce();

private:
    bool _isActive = false;
};

} // namespace lw
