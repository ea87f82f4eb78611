/*
 * Evaluates keyed tracks at a given time and writes the results to the object, its sprites and its
 * light settings. Start saves the authored scale, depth, opacities and fill colour, then Seek
 * applies the keyed factors to those saved values, so the factors do not build up from frame to
 * frame. Update advances the clock and hands it to Seek. Keys must be sorted by time, because the
 * lookups scan forward and treat the first and last key as the ends.
 */
#include "game/behaviours/StoryboardTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/MeshLightSettings.h"

namespace lw {

LW_REGISTER_COMPONENT(StoryboardTrack);

void StoryboardTrack::Reflect(Reflector& r) {
    r.Field("path", path);
    r.Field("size", size);
    r.Field("fade", fade);
    r.Field("dim", dim);
    r.Field("bob", bob);
    r.Field("bobSpeed", bobSpeed);
    r.Field("spin", spin);
}

namespace {
// Starts and ends with zero slope: 0.25 becomes 0.156, 0.5 stays 0.5.
float SmoothStep(float u) {
    return u * u * (3 - 2 * u);
}
} // namespace

Vec2 StoryboardTrack::PathAt(const std::vector<Vec3>& keys, double t) {
    if (keys.empty()) return {0, 0};
    if (t <= keys.front().x || keys.size() == 1) return {keys.front().y, keys.front().z};
    if (t >= keys.back().x) return {keys.back().y, keys.back().z};
    // The tests above leave t strictly between the first and last key, so the scan stops on a
    // valid key with another before it.
    size_t i = 1;
    while (i < keys.size() && keys[i].x < t)
        ++i;
    const Vec3& a = keys[i - 1];
    const Vec3& b = keys[i];
    // At either end the missing neighbour is replaced by the end key itself, so two keys are
    // enough. Between 0 and 10 a quarter of the way then gives 2.03, not 2.5.
    const Vec3& before = i >= 2 ? keys[i - 2] : a;
    const Vec3& after = i + 1 < keys.size() ? keys[i + 1] : b;
    float span = b.x - a.x;
    float u = span > 0 ? static_cast<float>((t - a.x) / span) : 1.0f;
    // Catmull-Rom through the neighbours, so the object never stops at a key.
    auto curve = [u](float p0, float p1, float p2, float p3) {
        float u2 = u * u, u3 = u2 * u;
        return 0.5f *
               (2 * p1 + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u2 + (-p0 + 3 * p1 - 3 * p2 + p3) * u3);
    };
    return {curve(before.y, a.y, b.y, after.y), curve(before.z, a.z, b.z, after.z)};
}

float StoryboardTrack::ValueAt(const std::vector<Vec2>& keys, double t, float fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    size_t i = 1;
    // Two inner keys at the same time make a cut: with (2, 1) and (2, 0), t = 2 still gives 1 and
    // any later t starts from 0.
    while (i < keys.size() && keys[i].x < t)
        ++i;
    const Vec2& a = keys[i - 1];
    const Vec2& b = keys[i];
    float span = b.x - a.x;
    float u = span > 0 ? SmoothStep(static_cast<float>((t - a.x) / span)) : 1.0f;
    return a.y + (b.y - a.y) * u;
}

void StoryboardTrack::Start() {
    Transform& tr = GetObject().GetTransform();
    _baseScale = tr.LocalScale();
    _baseZ = tr.LocalPosition().z;
    // Each object bobs a little out of step with the others (a stable phase from its name).
    for (char c : GetObject().Name())
        _bobPhase = _bobPhase * 1.37f + static_cast<float>(static_cast<unsigned char>(c)) * 0.01f;
    // The sum grows with the length of the name; the remainder brings it back within one turn,
    // where the sine's float argument stays precise.
    _bobPhase = std::fmod(_bobPhase, 6.2831853f);
    GetObject().GetComponentsInChildren<SpriteRenderer>(_sprites, true);
    // _spriteAlpha[i] belongs to _sprites[i], so the two lists must keep the same order and
    // length.
    for (SpriteRenderer* s : _sprites)
        _spriteAlpha.push_back(s->color.a);
    _lightSettings = GetComponent<MeshLightSettings>();
    if (_lightSettings) _fill = _lightSettings->FillColor;
    _started = true;
    // Shows the first pose before the first Update.
    Seek(0);
}

void StoryboardTrack::Update() {
    if (!_started) return;
    _time += Time::DeltaTime();
    Seek(_time);
}

void StoryboardTrack::Seek(double seconds) {
    // Stored so that Update carries on from a time sought by another caller.
    _time = seconds;
    Transform& tr = GetObject().GetTransform();
    Vec3 p = tr.LocalPosition();
    if (!path.empty()) {
        Vec2 at = PathAt(path, seconds);
        p = {at.x, at.y, _baseZ};
    }
    if (bob != 0) p.y += bob * std::sin(static_cast<float>(seconds) * bobSpeed * 6.2831853f + _bobPhase);
    tr.SetLocalPosition(p);
    if (!size.empty()) tr.SetLocalScale(_baseScale * ValueAt(size, seconds, 1));
    // The remainder is taken in double before the cast, so long runs keep their precision: 90
    // degrees per second at 5 seconds gives 450, then 90.
    if (spin != 0) tr.SetLocalRotation({0, 0, static_cast<float>(std::fmod(spin * seconds, 360.0))});
    if (!dim.empty() && _lightSettings) {
        // Only the lower end is limited, so a factor above 1 can brighten the fill.
        const float f = std::max(ValueAt(dim, seconds, 1), 0.0f);
        _lightSettings->FillColor = {_fill.r * f, _fill.g * f, _fill.b * f, _fill.a};
        _lightSettings->ApplyGlobalBrightness();
    }
    if (!fade.empty()) {
        float alpha = std::clamp(ValueAt(fade, seconds, 1), 0.0f, 1.0f);
        for (size_t i = 0; i < _sprites.size(); ++i)
            _sprites[i]->color.a = _spriteAlpha[i] * alpha;
    }
}

} // namespace lw
