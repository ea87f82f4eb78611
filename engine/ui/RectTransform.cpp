/*
 * Turns anchors, pivot, offset and size delta into a size and an element-to-screen matrix. Layout
 * has to run parent first, because a child needs its parent's rectangle and matrix. ScreenRect and
 * ScreenToLocal read what the last Layout stored, so a changed anchor or offset shows only after
 * the next one.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace lw {

LW_REGISTER_COMPONENT(RectTransform);

UIRect UIRect::Intersect(const UIRect& a, const UIRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet would give a negative size: spans 0..10 and 20..30 give -10,
    // clamped to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("anchoredPosition", anchoredPosition);
    r.Field("sizeDelta", sizeDelta);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Layout(const UIRect& p, const Mat4& parentToScreen) {
    Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // In a parent 200 wide at x 0, anchors 0.25 and 0.75 span 100; a sizeDelta of 10 makes the
    // size 110, and a centred pivot lands at 100.
    _size = {aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 at{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
            aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    Transform& t = GetTransform();
    Vec3 s = t.LocalScale();
    // The Transform's own position is not used, since the anchors place the element.
    _toScreen = parentToScreen * Mat4::TRS({at.x, at.y, 0}, {0, 0, t.LocalRotation().z}, {s.x, s.y, 1});
}

UIRect RectTransform::ScreenRect() const {
    UIRect r = Rect();
    Vec3 c[4] = {_toScreen.MultiplyPoint({r.x, r.y, 0}), _toScreen.MultiplyPoint({r.x + r.width, r.y, 0}),
                 _toScreen.MultiplyPoint({r.x + r.width, r.y + r.height, 0}),
                 _toScreen.MultiplyPoint({r.x, r.y + r.height, 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    Vec3 p = _toScreen.Inverse().MultiplyPoint({screen.x, screen.y, 0});
    return {p.x, p.y};
}

} // namespace lw
