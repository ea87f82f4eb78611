/*
 * Draws the frame: cameras in depth order, then overlays. Render sorts the cameras and, when
 * drawing only on change, first hashes what they would show with FrameSignature and leaves the
 * last picture up if nothing differs or a resting screen is not due yet. RenderCamera then runs
 * the camera's hooks, clears, calls DrawScene and passes the result through the image effects of
 * the camera's components. FrameSignature and DrawScene refill the same _list, so neither can
 * count on what the other left there.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

namespace lw {

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

// Adding a camera twice keeps one entry, so it is not rendered twice in a frame.
void RenderSystem::AddCamera(Camera& c) {
    if (std::find(_cameras.begin(), _cameras.end(), &c) == _cameras.end()) _cameras.push_back(&c);
}
void RenderSystem::RemoveCamera(Camera& c) {
    std::erase(_cameras, &c);
}
void RenderSystem::AddRenderer(Renderer& r) {
    if (std::find(_renderers.begin(), _renderers.end(), &r) == _renderers.end()) _renderers.push_back(&r);
}
void RenderSystem::RemoveRenderer(Renderer& r) {
    std::erase(_renderers, &r);
}

// The window's size counts unless an override is set or there is no window; then the stored size
// does.
int RenderSystem::ScreenWidth() const {
    return !_screenOverride && Window::Current() ? Window::Current()->Width() : _screenWidth;
}
int RenderSystem::ScreenHeight() const {
    return !_screenOverride && Window::Current() ? Window::Current()->Height() : _screenHeight;
}

int RenderSystem::AddOverlay(int order, std::function<void()> draw, std::function<bool(FrameHash&)> hash) {
    int id = _nextOverlay++;
    _overlays.push_back({id, order, std::move(draw), std::move(hash)});
    // Without a kept signature the next Render cannot skip the frame as unchanged.
    _haveSignature = false;
    // Stable, so overlays of equal order draw in the order they were added.
    std::stable_sort(_overlays.begin(), _overlays.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

// Hashes what the frame would show and returns true when something is animated, in which case the
// hash must not be used to skip a later frame. The scene is collected as in DrawScene but hashed
// instead of drawn.
bool RenderSystem::FrameSignature(FrameHash& hash) {
    hash.Add(ScreenWidth());
    hash.Add(ScreenHeight());
    hash.Add(ShaderProperties::Changes());
    hash.Add(Texture::Uploads());
    bool animated = false;
    for (Camera* c : _sorted) {
        if (!c->IsActiveAndEnabled()) continue;
        hash.Add(c);
        hash.Add(c->WorldToCameraMatrix());
        hash.Add(c->ProjectionMatrix());
        hash.Add(c->rect);
        hash.Add(c->clearFlags);
        hash.Add(c->backgroundColor);
        hash.Add(c->cullingMask);
        hash.Add(c->TargetTexture().get());
        hash.Add(c->ReplacementShader().get());
        // Switching a component such as an image effect on or off can change the picture without
        // touching the draw list.
        for (auto& comp : c->GetObject().Components())
            if (comp.get() != c && comp->IsActiveAndEnabled()) hash.Add(comp.get());
        Transform& t = c->GetTransform();
        const std::string* tag = c->ReplacementShader() ? &c->ReplacementTag() : nullptr;
        _list.Begin(t.Position(), c->Forward(), c->ReplacementShader().get(), tag);
        for (size_t i = 0; i < _renderers.size(); ++i) {
            Renderer* r = _renderers[i];
            if (!r->IsActiveAndEnabled()) continue;
            if (!(c->cullingMask & (1u << r->GetObject().Layer()))) continue;
            r->Collect(_list, *c);
        }
        // HashInto stands first because || stops at true; the other way round, cameras after an
        // animated one would go unhashed.
        animated = _list.HashInto(hash) || animated;
    }
    for (const Overlay& o : _overlays) {
        // An overlay without a hash cannot tell whether it changed, so the frame counts as
        // animated. The hash stays incomplete here, which does no harm because Render does not
        // compare against it then.
        if (!o.hash) return true;
        animated = o.hash(hash) || animated;
    }
    return animated;
}

void RenderSystem::ClearBackdropIfNeeded() {
    // The first camera that draws into the window clears it anyway when it clears all of it.
    for (Camera* c : _sorted) {
        // Only the first active window camera decides: if it covers part of the window or does not
        // clear colour, the backdrop is needed beneath it.
        if (!c->IsActiveAndEnabled() || c->TargetTexture()) continue;
        bool full = c->rect.x <= 0 && c->rect.y <= 0 && c->rect.z >= 1 && c->rect.w >= 1;
        if (full && c->clearFlags == CameraClearFlags::SolidColor) return;
        break;
    }
    RenderTexture::SetActive(nullptr);
    Graphics::Clear(true, true, _backdrop);
    NoteDepthCleared(nullptr);
}

void RenderSystem::NoteDepthCleared(const void* target) {
    _depthClearTarget = target;
    _depthWritesAtClear = Shader::DepthWrites();
    _depthClearValid = true;
}

// The depth buffer counts as clear while the target is the same and Shader::DepthWrites() has not
// moved since the clear was noted.
bool RenderSystem::DepthStillClear(const void* target) const {
    return _depthClearValid && _depthClearTarget == target && Shader::DepthWrites() == _depthWritesAtClear;
}

void RenderSystem::Render() {
    if (!Engine::Exists() || !Engine::Get().Settings().render || !gl::Available()) return;
    // _cameras keeps the order of adding, which decides between equal depths: depths 1, 0, 1
    // become 0 and then the two 1s in their old order.
    _sorted = _cameras;
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (no allocation per frame).
    for (size_t i = 1; i < _sorted.size(); ++i)
        for (size_t j = i; j > 0 && _sorted[j]->depth < _sorted[j - 1]->depth; --j)
            std::swap(_sorted[j], _sorted[j - 1]);
    if (_renderOnChange) {
        FrameHash hash;
        bool animated = FrameSignature(hash);
        if (!animated && _haveSignature && hash.value == _signature) {
            // Nothing changed: the last picture stays; the counters keep describing it.
            _drawn = false;
            return;
        }
        if (HeldBackByRestingRate()) {
            // Changed, but a resting screen waits for its next slot; the signature is not kept, so the
            // frame is drawn as soon as it is due.
            _drawn = false;
            return;
        }
        _signature = hash.value;
        // An animated frame leaves no signature to match, so the next frame cannot pass as
        // unchanged.
        _haveSignature = !animated;
    }
    _drawn = true;
    _heldBack = false;
    _forced = false;
    _lastDrawn = Clock::now();
    _current = {};
    // Clears noted in an earlier frame do not count for this one.
    _depthClearValid = false;
    uint64_t switchesBefore = RenderTexture::Switches();
    ClearBackdropIfNeeded();
    for (Camera* c : _sorted)
        if (c->IsActiveAndEnabled()) RenderCamera(*c);
    RenderTexture::SetActive(nullptr);
    for (size_t i = 0; i < _overlays.size(); ++i)
        _overlays[i].draw();
    RenderTexture::EndFrame();
    _current.targetSwitches = static_cast<int>(RenderTexture::Switches() - switchesBefore);
    // Published only after a full frame, so skipped frames keep the counters of the last drawn
    // one.
    _last = _current;
}

bool RenderSystem::HeldBackByRestingRate() {
    _heldBack = false;
    if (_forced || _restingInterval <= 0 || _idleSeconds < RESTING_AFTER_SECONDS) return false;
    const auto now = Clock::now();
    if (now < _restingFrom) return false;
    _heldInterval = _idleSeconds >= DEEP_REST_AFTER_SECONDS ? _restingInterval * DEEP_REST_SLOWDOWN : _restingInterval;
    // With an interval of 0.5 s and the last draw 0.2 s ago the frame is held, and SecondsUntilDue
    // reports 0.3.
    _heldBack = now - _lastDrawn < std::chrono::duration<double>(_heldInterval);
    return _heldBack;
}

double RenderSystem::SecondsUntilDue() const {
    if (!_heldBack) return 0;
    const double since = std::chrono::duration<double>(Clock::now() - _lastDrawn).count();
    return std::max(0.0, _heldInterval - since);
}

void RenderSystem::DrawScene(Camera& camera) {
    Transform& t = camera.GetTransform();
    const std::string* tag = camera.ReplacementShader() ? &camera.ReplacementTag() : nullptr;
    _list.Begin(t.Position(), camera.Forward(), camera.ReplacementShader().get(), tag);
    _list.SetCullMatrix(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    for (size_t i = 0; i < _renderers.size(); ++i) {
        Renderer* r = _renderers[i];
        if (!r->IsActiveAndEnabled()) continue;
        // One bit per layer: layer 3 is drawn only if the mask contains the value 8.
        if (!(camera.cullingMask & (1u << r->GetObject().Layer()))) continue;
        r->Collect(_list, camera);
    }
    _list.Draw(camera.WorldToCameraMatrix(), camera.ProjectionMatrix(), static_cast<float>(camera.PixelWidth()),
               static_cast<float>(camera.PixelHeight()), _current);
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!gl::Available()) return;
    ++_current.cameras;
    Object& obj = camera.GetObject();

    // The hooks before drawing see the camera's target bound and may still change it (a light camera
    // takes a fresh temporary texture here).
    RenderTexture::SetActive(camera.TargetTexture().get());
    for (auto& c : obj.Components())
        if (c.get() != &camera && c->IsActiveAndEnabled()) c->OnPreRender(camera);
    Camera::OnPreRenderEvent().Raise(camera);

    // Which components could take part in the image chain; a change of the set re-enables the chain.
    uint64_t signature = 1469598103934665603ull;
    bool anyOther = false;
    for (auto& c : obj.Components())
        if (c.get() != &camera && c->IsActiveAndEnabled()) {
            signature = (signature ^ reinterpret_cast<uintptr_t>(c.get())) * 1099511628211ull;
            anyOther = true;
        }
    // imageEffectsIdle, set below when no component wrote an image, holds until the active
    // components or their order change.
    if (signature != camera.imageEffectSignature) {
        camera.imageEffectSignature = signature;
        camera.imageEffectsIdle = false;
    }
    bool chain = anyOther && !camera.imageEffectsIdle;

    // Read after the hooks, which may have replaced the target; the local reference keeps it alive
    // until the method ends.
    std::shared_ptr<RenderTexture> targetRef = camera.TargetTexture();
    RenderTexture* target = targetRef.get();
    int tw = camera.TargetWidth(), th = camera.TargetHeight();
    int vx = static_cast<int>(camera.rect.x * tw), vy = static_cast<int>(camera.rect.y * th);
    int vw = camera.PixelWidth(), vh = camera.PixelHeight();

    std::shared_ptr<RenderTexture> source;
    if (chain) {
        RenderTextureDesc d;
        d.width = vw;
        d.height = vh;
        d.depthBits = 0; // nothing the game draws tests depth
        d.format = camera.allowHDR && target && target->Format() == RenderTextureFormat::DefaultHDR
                       ? RenderTextureFormat::DefaultHDR
                       : RenderTextureFormat::Default;
        source = RenderTexture::GetTemporary(d);
        RenderTexture::SetActive(source.get());
    } else {
        RenderTexture::SetActive(target);
        gl::Viewport(vx, vy, vw, vh);
        // A GL clear ignores the viewport but obeys the scissor box, so this keeps the clear
        // inside the camera's rectangle.
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(vx, vy, vw, vh);
    }
    // The clear goes to the temporary source in a chain, else to the target.
    const void* cleared = chain ? static_cast<const void*>(source.get()) : static_cast<const void*>(target);
    // Clearing part of a target must not be noted, or a later camera would skip a clear it needs.
    const bool wholeTarget = chain || (vx == 0 && vy == 0 && vw >= tw && vh >= th);
    switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
        Graphics::Clear(true, true, camera.backgroundColor);
        if (wholeTarget) NoteDepthCleared(cleared);
        break;
    case CameraClearFlags::Depth:
        // A depth buffer cleared earlier this frame that nothing has written into is clear already.
        if (!wholeTarget || !DepthStillClear(cleared)) {
            Graphics::Clear(false, true, camera.backgroundColor);
            if (wholeTarget) NoteDepthCleared(cleared);
        }
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    gl::Disable(GL_SCISSOR_TEST);
    DrawScene(camera);

    // In a chain these hooks run before the image effects.
    for (auto& c : obj.Components())
        if (c.get() != &camera && c->IsActiveAndEnabled()) c->OnPostRender(camera);
    Camera::OnPostRenderEvent().Raise(camera);

    if (chain) {
        bool wrote = false;
        for (auto& c : obj.Components()) {
            if (c.get() == &camera || !c->IsActiveAndEnabled()) continue;
            // Each effect reads source and writes dest. After a write, dest becomes the source of
            // the next effect; otherwise the unused dest goes back and the source stands.
            auto dest = RenderTexture::GetTemporary(source->Desc());
            RenderTexture::SetActive(dest.get());
            if (c->OnRenderImage(camera, *source, *dest)) {
                RenderTexture::ReleaseTemporary(source);
                source = dest;
                wrote = true;
            } else {
                RenderTexture::ReleaseTemporary(dest);
            }
        }
        if (!wrote) camera.imageEffectsIdle = true;
        // The finished image goes into the camera's viewport of its target.
        RenderTexture::SetActive(target);
        gl::Viewport(vx, vy, vw, vh);
        // Needed even if no effect wrote, because the scene itself was drawn into the temporary
        // source.
        const Material* copy = Graphics::CopyMaterial();
        if (copy)
            _scratch.DrawFullScreen(*copy, source.get(), static_cast<float>(vw), static_cast<float>(vh), _current);
        RenderTexture::ReleaseTemporary(source);
    }
    RenderTexture::SetActive(nullptr);
}

} // namespace lw
