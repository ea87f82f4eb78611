#pragma once
// SimpleSlider: a bar revealed by moving its mask; setting min, max or val moves the mask to show val/range
// of the bar's height.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class SimpleSlider final : public Component {
    LW_COMPONENT(SimpleSlider)
public:
    void Reflect(Reflector& r) override;
    void Start() override;

    float min() const { return _min; }
    float max() const { return _max; }
    float val() const { return _val; }
    void SetMin(float v);
    void SetMax(float v);
    void SetVal(float v);

    Ref<Object> back;
    Ref<Object> front;
    Ref<Object> mask;
    float barHeight = 0;
    float range = 1;

private:
    void Redraw();
    float _min = 0;
    float _max = 1;
    float _val = 0;
    TweenHandle _move;
};

} // namespace lw
