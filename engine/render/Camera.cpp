/*
 * Places a camera in the world and converts points between world, viewport and pixel space. A
 * world point goes through WorldToCameraMatrix into an eye space that looks along -z, is divided
 * by the half size of the view at its depth, and is then scaled by rect and the target size; the
 * opposite direction undoes these steps. Sizes come from the target texture, else the
 * RenderSystem, else the window, and are read anew on each call. The camera is in the
 * RenderSystem's list only between OnEnable and OnDisable.
 */
#include "engine/render/Camera.h"
#include "engine/core/ComponentRegistry.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace lw {

LW_REGISTER_COMPONENT(Camera);

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("orthographic", orthographic);
    r.Field("orthographicSize", orthographicSize);
    r.Field("depth", depth);
    // The mask passes through a signed int and is copied back so that a value written by the
    // reflector reaches the member. All layers, 0xffffffff, shows up as -1 and converts back to
    // the same bits.
    int mask = static_cast<int>(cullingMask);
    r.Field("cullingMask", mask);
    cullingMask = static_cast<uint32_t>(mask);
    r.Field("clearFlags", clearFlags);
    r.Field("backgroundColor", backgroundColor);
    r.Field("rect", rect);
    r.Field("allowHDR", allowHDR);
    r.Field("allowMSAA", allowMSAA);
}

void Camera::OnEnable() {
    if (Engine::Exists()) Engine::Get().System<RenderSystem>().AddCamera(*this);
}

void Camera::OnDisable() {
    // Unlike OnEnable this uses the lookup that may give null, so disabling a camera without a
    // RenderSystem does nothing.
    if (Engine::Exists())
        if (auto* rs = Engine::Get().FindSystem<RenderSystem>()) rs->RemoveCamera(*this);
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
    _replacement = std::move(shader);
    _replacementTag = std::move(tag);
}

void Camera::ResetReplacementShader() {
    _replacement.reset();
    _replacementTag.clear();
}

int Camera::TargetWidth() const {
    if (_target) return _target->Width();
    if (Engine::Exists()) return Engine::Get().System<RenderSystem>().ScreenWidth();
    return Window::Current() ? Window::Current()->Width() : 1;
}

int Camera::TargetHeight() const {
    if (_target) return _target->Height();
    if (Engine::Exists()) return Engine::Get().System<RenderSystem>().ScreenHeight();
    return Window::Current() ? Window::Current()->Height() : 1;
}

int Camera::PixelWidth() const {
    // Rounded to whole pixels and kept at 1 or more, because Aspect and ScreenToViewportPoint
    // divide by it. A width of 0.5 in a 1281 pixel target gives 640.5, rounded to 641.
    return std::max(1, static_cast<int>(std::lround(rect.z * TargetWidth())));
}
int Camera::PixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(rect.w * TargetHeight())));
}
float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Mat4 Camera::WorldToCameraMatrix() const {
    // Unscaled camera frame; the eye space of GL looks along -z, so flip z.
    Transform& t = GetTransform();
    Mat4 frame = Mat4::TRS(t.Position(), t.Rotation(), {1, 1, 1});
    // The inverse acts first: a point 5 units ahead has z = 5 in the camera frame and z = -5 after
    // the flip.
    return Mat4::Scale({1, 1, -1}) * frame.Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // Half extents: size 5 at aspect 2 shows 20 by 10 units.
        float h = orthographicSize, w = h * Aspect();
        return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::Forward() const {
    Transform& t = GetTransform();
    return Mat4::RotationEuler(t.Rotation()).MultiplyVector({0, 0, 1}).Normalized();
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 eye = WorldToCameraMatrix().MultiplyPoint(world);
    float d = -eye.z;
    Vec2 half;
    if (orthographic) {
        half = {orthographicSize * Aspect(), orthographicSize};
    } else {
        float t = std::tan(fieldOfView * DEG2RAD * 0.5f);
        // In perspective the view widens with depth. At 90 degrees t is 1, so at depth 10 the half
        // height is 10 and a point 5 units up lands at y = 0.75. Behind the camera d is negative,
        // which mirrors x and y, so callers must check z.
        half = {t * Aspect() * d, t * d};
    }
    // On the camera plane the perspective extents are zero; the centre is returned instead of
    // dividing by them.
    if (std::fabs(half.x) < 1e-12f || std::fabs(half.y) < 1e-12f) return {0.5f, 0.5f, d};
    return {eye.x / half.x * 0.5f + 0.5f, eye.y / half.y * 0.5f + 0.5f, d};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    float d = vp.z;
    Vec2 half;
    if (orthographic) {
        half = {orthographicSize * Aspect(), orthographicSize};
    } else {
        float t = std::tan(fieldOfView * DEG2RAD * 0.5f);
        half = {t * Aspect() * d, t * d};
    }
    // Maps 0..1 back to -1..1 of the half extents. In perspective a depth of 0 gives the camera
    // position for whatever x and y.
    Vec3 eye{(vp.x * 2 - 1) * half.x, (vp.y * 2 - 1) * half.y, -d};
    return WorldToCameraMatrix().Inverse().MultiplyPoint(eye);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    // The viewport origin stays unrounded here and in ViewportToScreenPoint, so the two undo each
    // other.
    float vx = rect.x * TargetWidth(), vy = rect.y * TargetHeight();
    return {(s.x - vx) / PixelWidth(), (s.y - vy) / PixelHeight(), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    float vx = rect.x * TargetWidth(), vy = rect.y * TargetHeight();
    return {vx + v.x * PixelWidth(), vy + v.y * PixelHeight(), v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::Main() {
    if (!Engine::Exists()) return nullptr;
    auto* rs = Engine::Get().FindSystem<RenderSystem>();
    if (!rs) return nullptr;
    // Tag and enabled state are checked on each call; among several matches the order of the
    // RenderSystem's list decides.
    for (Camera* c : rs->Cameras())
        if (c->GetObject().Tag() == "MainCamera" && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

Event<Camera&>& Camera::OnPreRenderEvent() {
    // One event shared by all cameras, created on first use.
    static Event<Camera&> e;
    return e;
}

Event<Camera&>& Camera::OnPostRenderEvent() {
    static Event<Camera&> e;
    return e;
}

} // namespace lw
