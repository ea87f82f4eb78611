#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

namespace lw {

UISystem::UISystem() {
    if (!Engine::Exists()) return;
    std::weak_ptr<bool> alive = _alive;
    Engine::Get().System<RenderSystem>().AddOverlay(
        100,
        [this, alive] {
            if (!alive.expired()) Draw();
        },
        [this, alive](FrameHash& hash) { return alive.expired() ? false : Hash(hash); });
}

UISystem::~UISystem() {
    _alive.reset();
}

void UISystem::AddCanvas(Canvas& c) {
    if (std::find(_canvases.begin(), _canvases.end(), &c) == _canvases.end()) _canvases.push_back(&c);
}

void UISystem::RemoveCanvas(Canvas& c) {
    std::erase(_canvases, &c);
    _pressed.Reset();
    _hovered.Reset();
}

void UISystem::Visit(Object& o, const UIRect& parentRect, const Mat4& parentToScreen, State st, float scale, bool) {
    if (!o.ActiveSelf()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    UIRect rect = parentRect;
    Mat4 toScreen = parentToScreen;
    if (rt) {
        rt->Layout(parentRect, parentToScreen);
        rect = rt->Rect();
        toScreen = rt->LocalToScreen();
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        st.alpha *= g->alpha;
        st.interactable = st.interactable && g->interactable;
        st.blocks = st.blocks && g->blocksRaycasts;
    }
    if (auto* s = o.GetComponent<Selectable>()) {
        s->SetGroupsAllow(st.interactable);
        if (s->IsActiveAndEnabled()) st.handler = s;
    }
    if (rt)
        for (auto& c : o.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
                _elements.push_back({g, st.handler, rt, st, scale});
    if (auto* m = o.GetComponent<Mask>(); m && m->Enabled() && rt) {
        UIRect r = rt->ScreenRect();
        st.clip = st.clipped ? UIRect::Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    for (Transform* child : o.GetTransform().Children()) {
        Object& co = child->GetObject();
        if (auto* nested = co.GetComponent<Canvas>(); nested && nested->Enabled()) continue;
        Visit(co, rect, toScreen, st, scale, false);
    }
}

void UISystem::Refresh() {
    _elements.clear();
    int w = 1920, h = 1080;
    if (Engine::Exists()) {
        auto& rs = Engine::Get().System<RenderSystem>();
        w = rs.ScreenWidth();
        h = rs.ScreenHeight();
    }
    _sorted.clear();
    for (Canvas* c : _canvases)
        if (c->IsActiveAndEnabled()) _sorted.push_back(c);
    // Insertion sort: stable without a buffer (no allocation per frame).
    for (size_t i = 1; i < _sorted.size(); ++i)
        for (size_t j = i; j > 0 && _sorted[j]->sortOrder < _sorted[j - 1]->sortOrder; --j)
            std::swap(_sorted[j], _sorted[j - 1]);
    for (Canvas* c : _sorted) {
        float scale = c->ScaleFactor(w, h);
        c->_scale = scale;
        Vec2 size = c->CanvasSize(w, h);
        Object& o = c->GetObject();
        // The canvas's own rectangle always covers the screen.
        if (auto* rt = o.GetComponent<RectTransform>()) {
            rt->Stretch();
            rt->pivot = {0, 0};
        }
        Visit(o, {0, 0, size.x, size.y}, Mat4::Scale({scale, scale, 1}), State{}, scale, true);
    }
}

bool UISystem::Emit() {
    Refresh();
    if (_elements.empty()) return false;
    if (!_material) _material = SharedMaterialFor("Sprites/Default");
    const Material* material = _material.get();
    if (!material) return false;
    _list.Begin({0, 0, -1}, {0, 0, 1});
    int order = 0;
    for (const Element& e : _elements) {
        UIDrawContext ctx;
        ctx.list = &_list;
        ctx.material = material;
        ctx.rect = e.rect;
        ctx.alpha = e.state.alpha;
        ctx.clipped = e.state.clipped;
        ctx.clip = e.state.clip;
        ctx.scale = e.scale;
        ctx.order = &order;
        e.graphic->Emit(ctx);
    }
    return true;
}

bool UISystem::Hash(FrameHash& hash) {
    if (!Emit()) {
        hash.Add(0);
        return false;
    }
    return _list.HashInto(hash);
}

void UISystem::Draw() {
    _stats = {};
    if (!gl::Available() || !Emit()) return;
    int w = 1920, h = 1080;
    if (Engine::Exists()) {
        auto& rs = Engine::Get().System<RenderSystem>();
        w = rs.ScreenWidth();
        h = rs.ScreenHeight();
    }
    RenderTexture::SetActive(RenderTexture::Active());
    Mat4 projection = Mat4::Orthographic(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1);
    _list.Draw(Mat4::Identity(), projection, static_cast<float>(w), static_cast<float>(h), _stats);
    if (Engine::Exists()) {
        RenderStats& frame = Engine::Get().System<RenderSystem>().CurrentStats();
        frame.drawCalls += _stats.drawCalls;
        frame.triangles += _stats.triangles;
        frame.vertices += _stats.vertices;
    }
}

UISystem::Hit UISystem::Raycast(Vec2 p) {
    Refresh();
    return RaycastLaidOut(p);
}

UISystem::Hit UISystem::RaycastLaidOut(Vec2 p) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        const Element& e = *it;
        if (!e.graphic->raycastTarget || !e.state.blocks || !e.graphic->IsActiveAndEnabled()) continue;
        if (e.state.clipped && !e.state.clip.Contains(p)) continue;
        if (!e.rect->ContainsScreenPoint(p)) continue;
        return {e.graphic, e.handler};
    }
    return {};
}

bool UISystem::PointerDown(Vec2 p) {
    Hit hit = Raycast(p);
    _pressed = hit.handler && hit.handler->IsInteractable() ? hit.handler->WeakAs<Selectable>() : WeakPtr<Selectable>();
    if (Selectable* s = _pressed.Get()) s->PointerDown();
    return hit.graphic != nullptr;
}

bool UISystem::PointerUp(Vec2 p) {
    Hit hit = Raycast(p);
    Selectable* pressed = _pressed.Get();
    _pressed.Reset();
    if (pressed) pressed->PointerUp(hit.handler == pressed);
    return pressed != nullptr || hit.graphic != nullptr;
}

bool UISystem::PointerMove(Vec2 p) {
    Hit hit = Raycast(p);
    if (hit.handler != _hovered.Get()) {
        if (Selectable* old = _hovered.Get()) old->PointerExit();
        _hovered = hit.handler ? hit.handler->WeakAs<Selectable>() : WeakPtr<Selectable>();
        if (hit.handler) hit.handler->PointerEnter();
    }
    return hit.graphic != nullptr;
}

bool UISystem::HandleEvent(const SDL_Event& e) {
    int w = 1920, h = 1080;
    if (Engine::Exists()) {
        auto& rs = Engine::Get().System<RenderSystem>();
        w = rs.ScreenWidth();
        h = rs.ScreenHeight();
    }
    // Mouse events count window points; the screen is drawable pixels (they differ on high-density displays).
    auto mouse = [&](Uint32 windowId, int x, int y) {
        float sx = 1, sy = 1;
        if (SDL_Window* win = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(win, &ww, &wh);
            if (ww > 0 && wh > 0) {
                sx = static_cast<float>(w) / static_cast<float>(ww);
                sy = static_cast<float>(h) / static_cast<float>(wh);
            }
        }
        return Vec2{(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(h) - (static_cast<float>(y) + 0.5f) * sy};
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        return PointerDown(mouse(e.button.windowID, e.button.x, e.button.y));
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        return PointerUp(mouse(e.button.windowID, e.button.x, e.button.y));
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        return PointerMove(mouse(e.motion.windowID, e.motion.x, e.motion.y));
    case SDL_FINGERDOWN:
        return PointerDown({e.tfinger.x * w, (1 - e.tfinger.y) * h});
    case SDL_FINGERUP:
        return PointerUp({e.tfinger.x * w, (1 - e.tfinger.y) * h});
    default:
        return false;
    }
}

} // namespace lw
