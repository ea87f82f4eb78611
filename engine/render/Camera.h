#pragma once
// Camera: a perspective (or orthographic) view of the layers in its culling mask, drawn in depth order
// (lower first) into its target texture or the window. Screen coordinates are pixels of the target with
// (0, 0) at the bottom-left; a point's depth is its distance in front of the camera along its forward
// axis (+z of its object). The camera looks along +z of its object with +y up.
//
// Per frame and camera: OnPreRender on the camera object's components, clear, draw, OnPostRender, then the
// image chain: each enabled component's OnRenderImage(camera, source, destination) may write destination
// from source (return true) and the last image is copied to the target. A camera whose components wrote
// nothing in the last frame draws straight into its target until the set of enabled components changes.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace lw {

class RenderTexture;
class Shader;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public Component {
    LW_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view height in world units when orthographic.
    float orthographicSize = 5.0f;
    /// Lower draws first.
    float depth = 0;
    uint32_t cullingMask = 0xffffffffu;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Normalised viewport inside the target: x, y, width, height.
    Vec4 rect{0, 0, 1, 1};
    bool allowHDR = true;
    bool allowMSAA = false;
    bool useOcclusionCulling = true;

    /// Null draws into the window.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

    /// Draws every renderer with the replacement's sub-shader whose tag (e.g. "RenderType") equals the one
    /// of the renderer's own shader; renderers without a match are skipped. An empty tag replaces all.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag);
    void ResetReplacementShader();
    const std::shared_ptr<Shader>& ReplacementShader() const { return _replacement; }
    const std::string& ReplacementTag() const { return _replacementTag; }

    /// Size of the target in pixels (the window's when there is no target texture).
    int TargetWidth() const;
    int TargetHeight() const;
    /// Size of the viewport in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;
    Vec3 Forward() const;

    /// (x, y) in target pixels, z = depth.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point at screen (x, y) pixels and depth z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Viewport space: (0, 0) bottom-left to (1, 1) top-right of the viewport, z = depth.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    /// The first enabled camera tagged "MainCamera" (else null).
    static Camera* Main();
    /// Raised for every camera before and after it draws (after the components' hooks).
    static Event<Camera&>& OnPreRenderEvent();
    static Event<Camera&>& OnPostRenderEvent();

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // Kept by the renderer between frames.
    uint64_t imageEffectSignature = 0;
    bool imageEffectsIdle = false;

private:
    std::shared_ptr<RenderTexture> _target;
    std::shared_ptr<Shader> _replacement;
    std::string _replacementTag;
};

} // namespace lw

LW_ENUM_NAMES(lw::CameraClearFlags, {"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2});
