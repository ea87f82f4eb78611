/*
 * Records where an object has been and draws the path as a flat ribbon. LateUpdate drops expired
 * points and appends new ones to _points; Collect reads them newest first, puts the live position
 * in front while emitting, and writes two vertices per position and two triangles per gap.
 * OnEnable empties the list, so no ribbon stretches back to points from before the object was
 * enabled.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace lw {

LW_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("time", time);
    r.Field("startWidth", startWidth);
    r.Field("endWidth", endWidth);
    r.Field("minVertexDistance", minVertexDistance);
    r.Field("emitting", emitting);
    r.Field("colorGradient", colorGradient);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    _points.clear();
    // A point per frame at most, kept for `time` seconds: room for a full trail at 60 frames a second, so a
    // trail growing during play does not reallocate (older points are dropped in place).
    const auto full = static_cast<size_t>(std::ceil(std::max(0.0f, time) * 60.0f)) + 2;
    if (_points.capacity() < full) _points.reserve(full);
}

void TrailRenderer::LateUpdate() {
    double now = Time::GameTime();
    size_t expired = 0;
    while (expired < _points.size() && now - _points[expired].time >= time) ++expired;
    if (expired) _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(expired));
    // Checked after the removal above, so the trail keeps fading while emitting is off.
    if (!emitting) return;
    Vec3 p = GetTransform().Position();
    if (_points.empty() || Vec3::Distance(_points.back().position, p) >= minVertexDistance) _points.push_back({p, now});
}

void TrailRenderer::Collect(DrawList& list, const Camera&) {
    // The head follows the object even between recorded points.
    size_t n = _points.size() + (emitting ? 1 : 0);
    // A single position has no direction, and n - 1 is a divisor below.
    if (n < 2) return;
    const Material* m = DrawMaterial("Sprites/Default");
    if (!m) return;
    Vec3 head = GetTransform().Position();
    auto at = [&](size_t i) -> Vec3 {
        // Index 0 is the head, the last one the oldest point.
        if (emitting) return i == 0 ? head : _points[_points.size() - i].position;
        return _points[_points.size() - 1 - i].position;
    };
    uint32_t base = list.BaseVertex();
    Vertex* v = list.AddVertices(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from one neighbour to the other, which evens out corners; the two
        // ends use themselves and their one neighbour.
        Vec3 a = at(i > 0 ? i - 1 : 0), b = at(i + 1 < n ? i + 1 : n - 1);
        Vec3 d = b - a;
        // A quarter turn in the XY plane: direction (1, 0) gives (0, 1).
        Vec3 normal = Vec3{-d.y, d.x, 0}.Normalized();
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float w = Lerp(startWidth, endWidth, t) * 0.5f;
        uint32_t c = PackColor(colorGradient.Evaluate(t));
        Vec3 p = at(i);
        v[i * 2] = {p + normal * w, {t, 1}, c};
        v[i * 2 + 1] = {p - normal * w, {t, 0}, c};
    }
    uint32_t first = list.IndexCount();
    uint32_t* idx = list.AddIndices((n - 1) * 6);
    // With base 0 the first gap becomes the triangles 0, 1, 3 and 0, 3, 2.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = base + i * 2;
        idx[i * 6 + 0] = a;
        idx[i * 6 + 1] = a + 1;
        idx[i * 6 + 2] = a + 3;
        idx[i * 6 + 3] = a;
        idx[i * 6 + 4] = a + 3;
        idx[i * 6 + 5] = a + 2;
    }
    list.AddItem(*m, nullptr, &_block.Properties(), _sortingLayer, sortingOrder, head, first);
}

} // namespace lw
