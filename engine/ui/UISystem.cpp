/*
 * Lays out the canvases, turns their graphics into a draw list and routes pointer, keyboard and
 * gamepad input to selectables. Refresh walks the active canvases in sort order and fills one flat
 * element list in paint order. Emit draws that list from the start, while RaycastLaidOut reads it
 * from the end, so the topmost element is hit first. The focus checks read the list of the last
 * Refresh, so a Refresh has to come before them. Navigation joins selectables with world objects
 * that have colliders. Pressed, hovered and focused targets are weak pointers that can turn null
 * between calls.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandler.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture2D.h"

namespace lw {

UISystem::UISystem() {
    if (!Engine::Exists()) return;
    // The callbacks capture this, so each tests the weak flag first; once the destructor resets
    // _alive they neither draw nor hash.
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
    // Both are dropped whichever canvas they belong to; a later release then finds no pressed
    // element and cannot click.
    _pressed.Reset();
    _hovered.Reset();
}

// Works depth first, so a parent's graphics are listed before its children's and painted under
// them. The state is passed by value: what a group, mask or selectable changes reaches its own
// subtree and not its siblings.
void UISystem::Visit(Object& o, const UIRect& parentRect, const Mat4& parentToScreen, State st, float scale, bool) {
    if (!o.ActiveSelf()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    // An object without a RectTransform hands its parent's rectangle and matrix on to its children
    // unchanged.
    UIRect rect = parentRect;
    Mat4 toScreen = parentToScreen;
    if (rt) {
        rt->Layout(parentRect, parentToScreen);
        rect = rt->Rect();
        toScreen = rt->LocalToScreen();
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        // Alpha multiplies down the tree, so two nested groups at 0.5 give 0.25. The two flags can
        // only be switched off on the way down; an inner group cannot turn them back on.
        st.alpha *= g->alpha;
        st.interactable = st.interactable && g->interactable;
        st.blocks = st.blocks && g->blocksRaycasts;
    }
    if (auto* s = o.GetComponent<Selectable>()) {
        s->SetGroupsAllow(st.interactable);
        // The nearest active selectable handles its own graphics and those below it, so a press on
        // a button's label reaches the button. A disabled one leaves its ancestor's handler in
        // place.
        if (s->IsActiveAndEnabled()) st.handler = s;
    }
    if (rt)
        for (auto& c : o.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
                _elements.push_back({g, st.handler, rt, st, scale});
    // The clip is the mask's axis-aligned bounds on screen, so a rotated mask clips to the box
    // around it. The object's own graphics were recorded above with the outer clip; this one goes
    // to the children.
    if (auto* m = o.GetComponent<Mask>(); m && m->Enabled() && rt) {
        UIRect r = rt->ScreenRect();
        st.clip = st.clipped ? UIRect::Intersect(st.clip, r) : r;
        st.clipped = true;
    }
    for (Transform* child : o.GetTransform().Children()) {
        Object& co = child->GetObject();
        // Refresh starts from each registered canvas itself, so walking into a nested one here
        // would list its graphics twice.
        if (auto* nested = co.GetComponent<Canvas>(); nested && nested->Enabled()) continue;
        Visit(co, rect, toScreen, st, scale, false);
    }
}

// Rebuilds the element list from the live tree, so pointers into _elements do not survive a call.
void UISystem::Refresh() {
    _elements.clear();
    // This size is used when there is no engine to ask, here and in the other methods that need
    // the screen.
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
        // The root matrix holds only the scale from canvas units to pixels: at scale 2, a point at
        // 100 lands on pixel 200.
        Visit(o, {0, 0, size.x, size.y}, Mat4::Scale({scale, scale, 1}), State{}, scale, true);
    }
}

// Fills _list from a fresh layout and returns false when there are no elements or no sprite
// material. Draw and Hash both go through here, so the hash is taken from the same kind of list
// that is drawn.
bool UISystem::Emit() {
    Refresh();
    if (_elements.empty()) return false;
    if (!_material) _material = SharedMaterialFor("Sprites/Default");
    if (!_flatMaterial) _flatMaterial = SharedMaterialFor("Sprites/Flat");
    const Material* material = _material.get();
    if (!material) return false;
    _list.Begin({0, 0, -1}, {0, 0, 1});
    // Handed by address to each graphic in turn and to the focus ring last, so the numbering can
    // carry on from one to the next.
    int order = 0;
    for (const Element& e : _elements) {
        UIDrawContext ctx;
        ctx.list = &_list;
        ctx.material = material;
        // May be null; Image then stays with the textured white block even for large areas.
        ctx.flatMaterial = _flatMaterial.get();
        ctx.rect = e.rect;
        ctx.alpha = e.state.alpha;
        ctx.clipped = e.state.clipped;
        ctx.clip = e.state.clip;
        ctx.scale = e.scale;
        ctx.order = &order;
        e.graphic->Emit(ctx);
    }
    DrawFocusRing(order);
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
    // Cleared before the early return, so a frame that draws nothing reports zero and not the
    // previous counts.
    _stats = {};
    if (!gl::Available() || !Emit()) return;
    int w = 1920, h = 1080;
    if (Engine::Exists()) {
        auto& rs = Engine::Get().System<RenderSystem>();
        w = rs.ScreenWidth();
        h = rs.ScreenHeight();
    }
    RenderTexture::SetActive(RenderTexture::Active());
    // One unit per pixel with y up, the same space that LocalToScreen maps into.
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
        // A graphic that is no raycast target, or sits under a group that does not block, lets the
        // ray through to what lies behind it. The active test is repeated because the tree may
        // have changed since the list was built.
        if (!e.graphic->raycastTarget || !e.state.blocks || !e.graphic->IsActiveAndEnabled()) continue;
        if (e.state.clipped && !e.state.clip.Contains(p)) continue;
        if (!e.rect->ContainsScreenPoint(p)) continue;
        // The handler may be null: a plain panel still stops the ray and covers what is behind it.
        return {e.graphic, e.handler};
    }
    return {};
}

bool UISystem::PointerDown(Vec2 p) {
    Hit hit = Raycast(p);
    // A press on a plain panel or a disabled button leaves nothing pressed, yet the method returns
    // true because the interface covered the point.
    _pressed = hit.handler && hit.handler->IsInteractable() ? hit.handler->WeakAs<Selectable>() : WeakPtr<Selectable>();
    if (Selectable* s = _pressed.Get()) s->PointerDown();
    return hit.graphic != nullptr;
}

// Clicks only when the release finds the same handler as the press, though it may land on another
// graphic of that button. A press that began on an element is reported as used even when it ends
// elsewhere.
bool UISystem::PointerUp(Vec2 p) {
    Hit hit = Raycast(p);
    Selectable* pressed = _pressed.Get();
    // Cleared before the call below, because a click can run code that comes back into this
    // system.
    _pressed.Reset();
    if (pressed) pressed->PointerUp(hit.handler == pressed);
    return pressed != nullptr || hit.graphic != nullptr;
}

// Ends the press as a release outside the element, so its tint returns and no click follows.
void UISystem::CancelPress() {
    Selectable* pressed = _pressed.Get();
    _pressed.Reset();
    if (pressed) pressed->PointerUp(false);
}

bool UISystem::PointerMove(Vec2 p) {
    Hit hit = Raycast(p);
    // Compares handlers and not graphics, so moving from a button's background to its label sends
    // neither exit nor enter. The old element hears its exit before the new one hears its enter.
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
        // The half aims at the middle of the point, and y is flipped to go up. With an 800 by 600
        // window on a 1600 by 1200 screen, point (0, 0) becomes (1, 1199).
        return Vec2{(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(h) - (static_cast<float>(y) + 0.5f) * sy};
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event with this id; the finger cases below handle
        // touches, so taking both would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        return PointerDown(mouse(e.button.windowID, e.button.x, e.button.y));
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        return PointerUp(mouse(e.button.windowID, e.button.x, e.button.y));
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        return PointerMove(mouse(e.motion.windowID, e.motion.x, e.motion.y));
    case SDL_FINGERDOWN:
        // Finger coordinates run from 0 to 1 with y down, so they are scaled by the screen size
        // and need no window lookup.
        return PointerDown({e.tfinger.x * w, (1 - e.tfinger.y) * h});
    case SDL_FINGERUP:
        return PointerUp({e.tfinger.x * w, (1 - e.tfinger.y) * h});
    default:
        return false;
    }
}

} // namespace lw

namespace lw {

UIRect UISystem::ScreenRectOf(const Selectable& s) {
    if (auto* rt = s.GetObject().GetComponent<RectTransform>()) return rt->ScreenRect();
    // An empty rectangle makes IsFocusable reject a selectable that has no RectTransform.
    return {};
}

bool UISystem::IsFocusable(const Selectable& s) const {
    if (!s.IsInteractable() || !s.IsActiveAndEnabled()) return false;
    // The ray below also misses an element whose centre is clipped away by a mask, such as one
    // scrolled out of view.
    const UIRect r = ScreenRectOf(s);
    if (r.width <= 0 || r.height <= 0) return false;
    // Reachable: a press at its centre would land on it (not hidden under a panel or another screen).
    return RaycastLaidOut({r.x + r.width * 0.5f, r.y + r.height * 0.5f}).handler == &s;
}

void UISystem::FocusablesLaidOut(std::vector<Selectable*>& out) const {
    out.clear();
    for (const Element& e : _elements) {
        Selectable* h = e.handler;
        // Several elements can share a handler, such as a button's background and label, so a
        // handler already listed is passed over.
        if (!h || !e.state.blocks || std::find(out.begin(), out.end(), h) != out.end()) continue;
        if (IsFocusable(*h)) out.push_back(h);
    }
    // Reading order: rows from the top (a small tolerance keeps one row together), then left to right.
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const UIRect ra = ScreenRectOf(*a), rb = ScreenRectOf(*b);
        const float ya = ra.y + ra.height * 0.5f, yb = rb.y + rb.height * 0.5f;
        const float tolerance = 0.25f * std::min(ra.height, rb.height);
        if (std::abs(ya - yb) > tolerance) return ya > yb;
        return ra.x + ra.width * 0.5f < rb.x + rb.width * 0.5f;
    });
}

std::vector<Selectable*> UISystem::Focusables() {
    Refresh();
    std::vector<Selectable*> out;
    FocusablesLaidOut(out);
    return out;
}

// Clears the world focus, as the overload for world objects clears this one, so at most one of the
// two is set. The event is raised last, so listeners already read the new focus, and setting the
// same element again raises nothing.
void UISystem::SetFocus(Selectable* element) {
    const bool changed = element != _focused.Get();
    _focusedWorld.Reset();
    _focused = element ? element->WeakAs<Selectable>() : WeakPtr<Selectable>();
    if (changed) onFocusChanged.Raise(element);
}

// Checks the focus against a fresh layout: an element that has since been hidden, disabled or
// covered loses it here and null is returned.
Selectable* UISystem::Focused() {
    Selectable* f = _focused.Get();
    if (!f) return nullptr;
    Refresh();
    if (!IsFocusable(*f)) {
        _focused.Reset();
        return nullptr;
    }
    return f;
}


bool UISystem::WorldRect(Object& o, UIRect& rect) const {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    Collider2D* c = o.GetComponent<Collider2D>();
    if (!c || !c->IsActiveAndEnabled()) return false;
    // The collider's extent round its centre, projected: a circle's radius, a box's half size, else half a unit.
    Vec2 half{0.5f, 0.5f};
    if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) half = {circle->Radius(), circle->Radius()};
    else if (auto* box = dynamic_cast<BoxCollider2D*>(c)) half = box->Size() * 0.5f;
    const Vec3 scale = o.GetTransform().LossyScale();
    // The absolute value keeps a mirrored object from getting a negative extent: a half size of
    // 0.5 at scale -2 gives 1. The offset below keeps its sign, so the centre is mirrored with the
    // object.
    half = {half.x * std::abs(scale.x), half.y * std::abs(scale.y)};
    const Vec3 p = o.GetTransform().Position();
    const Vec2 centre{p.x + c->Offset().x * scale.x, p.y + c->Offset().y * scale.y};
    const Vec3 a = cam->WorldToScreenPoint({centre.x - half.x, centre.y - half.y, p.z});
    const Vec3 b = cam->WorldToScreenPoint({centre.x + half.x, centre.y + half.y, p.z});
    // The minimum and absolute values give a positive size whichever way round the two corners are
    // projected.
    rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return rect.width > 0 && rect.height > 0;
}

bool UISystem::IsWorldFocusable(Object& o, UIRect* out) const {
    if (!o.ActiveInHierarchy()) return false;
    // A collider alone is not enough: some active component has to handle the pointer, or a press
    // would do nothing.
    bool handles = false;
    for (auto& comp : o.Components())
        if (comp->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(comp.get())) handles = true;
    UIRect r;
    if (!handles || !WorldRect(o, r)) return false;
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    int w = 1920, h = 1080;
    if (Engine::Exists()) {
        auto& rs = Engine::Get().System<RenderSystem>();
        w = rs.ScreenWidth();
        h = rs.ScreenHeight();
    }
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(w) || centre.y > static_cast<float>(h)) return false;
    // Not under the interface, and the topmost collider where a tap at its centre would land.
    if (RaycastLaidOut(centre).graphic) return false;
    auto* physics = Engine::Get().FindSystem<PhysicsWorld>();
    Collider2D* top = physics ? physics->OverlapPoint(Input::ScreenToPlane(centre)) : nullptr;
    // Without a physics system top is null, so the object is rejected just as when another
    // collider lies over its centre.
    if (!top || &top->GetObject() != &o) return false;
    if (out) *out = r;
    return true;
}

// Puts interface elements and world objects in one list, with rectangles in screen pixels for
// both, so navigation can pass between them by position. A target has either ui or world set, and
// the other is null.
void UISystem::CollectTargets(std::vector<Target>& out) const {
    out.clear();
    std::vector<Selectable*> ui;
    FocusablesLaidOut(ui);
    for (Selectable* s : ui) out.push_back({s, nullptr, ScreenRectOf(*s)});
    if (Engine::Exists() && Camera::Main()) {
        for (Collider2D* c : Engine::Get().FindObjectsOfType<Collider2D>()) {
            UIRect r;
            Object& o = c->GetObject();
            bool seen = false;
            // An object with several colliders comes up once for each of them but is listed once.
            for (const Target& t : out) seen = seen || t.world == &o;
            if (!seen && IsWorldFocusable(o, &r)) out.push_back({nullptr, &o, r});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
        const float ya = a.rect.y + a.rect.height * 0.5f, yb = b.rect.y + b.rect.height * 0.5f;
        const float tolerance = 0.25f * std::min(a.rect.height, b.rect.height);
        if (std::abs(ya - yb) > tolerance) return ya > yb;
        return a.rect.x + a.rect.width * 0.5f < b.rect.x + b.rect.width * 0.5f;
    });
}

void UISystem::SetFocus(Object* worldObject) {
    _focused.Reset();
    _focusedWorld = worldObject ? worldObject->Weak() : WeakPtr<Object>();
}

Object* UISystem::FocusedObject() {
    Object* o = _focusedWorld.Get();
    if (!o) return nullptr;
    Refresh();
    if (!IsWorldFocusable(*o, nullptr)) {
        _focusedWorld.Reset();
        return nullptr;
    }
    return o;
}

// Plays a whole tap at the rectangle's centre, so Submit reaches the same handlers as a finger
// would. All handlers get the down before any gets the up, and the click comes last.
void UISystem::PressWorld(Object& o, const UIRect& r) {
    const Vec2 screen{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    PointerEventData data{screen, Input::ScreenToPlane(screen), &o};
    // Tests the components again on each pass, so a handler disabled by the down event gets no up
    // or click.
    auto each = [&](auto fn) {
        for (auto& comp : o.Components())
            if (comp->IsActiveAndEnabled())
                if (auto* h = dynamic_cast<IPointerHandler*>(comp.get())) fn(*h);
    };
    each([&](IPointerHandler& h) { h.OnPointerDown(data); });
    each([&](IPointerHandler& h) { h.OnPointerUp(data); });
    each([&](IPointerHandler& h) { h.OnPointerClick(data); });
}

// Takes a set of NavKey bits and returns true when it moved the focus or pressed something. Submit
// comes before moves when a target has the focus. Next and Previous follow the list order, while
// the four directions go by geometry.
bool UISystem::Navigate(uint32_t nav) {
    if (nav == 0) return false;
    Refresh();
    CollectTargets(_targets);
    auto find = [&]() -> int {
        for (size_t i = 0; i < _targets.size(); ++i)
            if ((_targets[i].ui && _targets[i].ui == _focused.Get()) || (_targets[i].world && _targets[i].world == _focusedWorld.Get()))
                return static_cast<int>(i);
        return -1;
    };
    int current = (_focused.Get() || _focusedWorld.Get()) ? find() : -1;
    // A focus that is no longer among the targets is forgotten, so the next move starts afresh.
    if (current < 0) {
        _focused.Reset();
        _focusedWorld.Reset();
    }
    auto focusOn = [&](const Target& t) {
        if (t.ui) SetFocus(t.ui);
        else SetFocus(t.world);
    };
    auto has = [nav](NavKey k) { return (nav & static_cast<uint32_t>(k)) != 0; };
    if (has(NavKey::Submit) && current >= 0) {
        // Copied, because the press can run code that navigates again and refills _targets.
        const Target t = _targets[static_cast<size_t>(current)];
        if (t.ui) t.ui->Submit();
        else PressWorld(*t.world, t.rect);
        return true;
    }
    // Without a focus Submit alone does nothing, but a move pressed with it still counts.
    const uint32_t moves = nav & ~static_cast<uint32_t>(NavKey::Submit);
    if (moves == 0 || _targets.empty()) return false;
    if (current < 0) {
        // The first move shows the focus on the first element; it does not skip past it.
        focusOn(has(NavKey::Previous) ? _targets.back() : _targets.front());
        return true;
    }
    const size_t n = _targets.size();
    const size_t i = static_cast<size_t>(current);
    if (has(NavKey::Next) || has(NavKey::Previous)) {
        // Wraps at both ends. Adding n first keeps the unsigned index from going below zero: with
        // 5 targets, Previous from 0 gives (0 + 4) % 5 = 4. Next wins when both are pressed.
        focusOn(_targets[has(NavKey::Next) ? (i + 1) % n : (i + n - 1) % n]);
        return true;
    }
    Vec2 dir{0, 0};
    if (has(NavKey::Up)) dir.y += 1;
    if (has(NavKey::Down)) dir.y -= 1;
    if (has(NavKey::Right)) dir.x += 1;
    if (has(NavKey::Left)) dir.x -= 1;
    // Opposite keys cancel out, and the length below would be zero to divide by.
    if (dir.x == 0 && dir.y == 0) return false;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = {dir.x / len, dir.y / len};
    // The nearest element in the direction: ahead of the focus, scored by the distance ahead plus twice the
    // distance sideways, so a button straight ahead wins over a nearer one off to the side.
    const Vec2 fc{_targets[i].rect.x + _targets[i].rect.width * 0.5f, _targets[i].rect.y + _targets[i].rect.height * 0.5f};
    int best = -1;
    float bestScore = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k == i) continue;
        const UIRect& r = _targets[k].rect;
        const Vec2 d{r.x + r.width * 0.5f - fc.x, r.y + r.height * 0.5f - fc.y};
        // The dot product is the distance along the direction, the cross product the distance off
        // it. Moving right, a target at (100, 0) scores 100 and one at (60, 40) scores 60 + 80 =
        // 140, so the first wins though it is farther.
        const float ahead = d.x * dir.x + d.y * dir.y;
        const float side = std::abs(d.x * dir.y - d.y * dir.x);
        // At least a little ahead, and within 60 degrees either side of the direction.
        if (ahead <= 1.0f || side > ahead * 1.75f) continue;
        const float score = ahead + 2 * side;
        // A strict comparison keeps the earlier target in list order on a tie.
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(k);
            bestScore = score;
        }
    }
    // Directions do not wrap: with nothing ahead the focus stays where it is.
    if (best < 0) return false;
    focusOn(_targets[static_cast<size_t>(best)]);
    return true;
}

void UISystem::ProcessInput(const InputFrame& frame) {
    for (const Touch& t : frame.touches) {
        if (t.phase == TouchPhase::Began) PointerDown(t.position);
        else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) PointerUp(t.position);
    }
    // PointerMove lays the interface out again, so it runs only when the pointer has moved.
    if (frame.pointerPosition.x != _lastPointer.x || frame.pointerPosition.y != _lastPointer.y) {
        _lastPointer = frame.pointerPosition;
        PointerMove(frame.pointerPosition);
    }
    // Comes last, so it works with whatever the touches above have changed.
    Navigate(frame.navPressed);
}

// Runs after the elements so the ring goes on top. Reachability is tested again here, and a
// covered target keeps its focus but shows no ring.
void UISystem::DrawFocusRing(int& order) {
    if (Object* o = _focusedWorld.Get()) {
        UIRect r;
        if (_sorted.empty() || !IsWorldFocusable(*o, &r)) return;
        // Drawn in the first canvas's space (its root maps canvas units straight to pixels by its scale).
        const RectTransform* root = _sorted.front()->GetObject().GetComponent<RectTransform>();
        if (!root) return;
        UIDrawContext ctx;
        ctx.list = &_list;
        ctx.material = _material.get();
        ctx.rect = root;
        ctx.order = &order;
        // The rectangle is in screen pixels, so it is divided by the canvas scale: at scale 2, a
        // width of 200 pixels becomes 100 units.
        const float k = _sorted.front()->_scale > 0 ? 1.0f / _sorted.front()->_scale : 1.0f;
        EmitFocusRing(ctx, {r.x * k, r.y * k, r.width * k, r.height * k});
        return;
    }
    Selectable* f = _focused.Get();
    if (!f) return;
    const Element* element = nullptr;
    // The handler's elements can include child graphics; matching the selectable's own rectangle
    // keeps a label from setting the ring's size.
    for (const Element& e : _elements)
        if (e.handler == f && e.rect == f->GetObject().GetComponent<RectTransform>()) element = &e;
    if (!element || !IsFocusable(*f)) return;
    // A warm ring just outside the element, in the element's own space so it turns and scales with it.
    UIDrawContext ctx;
    ctx.list = &_list;
    ctx.material = _material.get();
    ctx.rect = element->rect;
    ctx.alpha = element->state.alpha;
    ctx.scale = element->scale;
    ctx.order = &order;
    EmitFocusRing(ctx, element->rect->Rect());
}

void UISystem::EmitFocusRing(const UIDrawContext& ctx, const UIRect& r) {
    const float gap = 14;
    const float x0 = r.x - gap, y0 = r.y - gap, x1 = r.x + r.width + gap, y1 = r.y + r.height + gap;
    const Color ring{1.0f, 0.84f, 0.42f, 1};
    // Looked up on first use and then kept; while nothing is found, each call tries again.
    if (!_focusRingSprite) _focusRingSprite = Sprite::Find("ui/focus_ring");
    const Sprite* s = _focusRingSprite.get();
    if (!s || !s->texture || s->pixelSize.x <= 0 || s->pixelSize.y <= 0) {
        // Without the ring art: four flat bars around the element.
        const AtlasGlyph& white = FontLibrary::Get().Atlas().White();
        const float w = 8;
        const Texture* tex = white.page;
        // The lower and upper bars reach w past both sides to fill the corners, and the side bars
        // fit between them without overlap.
        ctx.Quad(x0 - w, y0 - w, x1 + w, y0, white.uv, ring, tex);
        ctx.Quad(x0 - w, y1, x1 + w, y1 + w, white.uv, ring, tex);
        ctx.Quad(x0 - w, y0, x0, y1, white.uv, ring, tex);
        ctx.Quad(x1, y0, x1 + w, y1, white.uv, ring, tex);
        return;
    }
    // Nine slices of a round ring whose corners are half the shorter side: a circle around a round button, a
    // pill around a wide one. The ring's middle row and column stretch along the straight edges.
    const float c = std::min(x1 - x0, y1 - y0) * 0.5f;
    const Vec4 uv = s->uv;
    const float du = (uv.z - uv.x) / s->pixelSize.x, dv = (uv.w - uv.y) / s->pixelSize.y;
    // A 100 by 40 element with the gap is 128 by 68, so c is 34: the columns are 34, 60 and 34
    // wide, and the middle row has no height and is skipped below.
    const float xs[4] = {x0, x0 + c, x1 - c, x1};
    const float ys[4] = {y0, y0 + c, y1 - c, y1};
    const float us[4] = {uv.x, uv.x + s->border.x * du, uv.z - s->border.z * du, uv.z};
    // Rows go upwards from y0, so the first takes the bottom border (w) and the last the top one
    // (y).
    const float vs[4] = {uv.y, uv.y + s->border.w * dv, uv.w - s->border.y * dv, uv.w};
    const Texture* tex = s->texture.get();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                ctx.Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j], us[i + 1], vs[j + 1]}, ring, tex);
}

} // namespace lw
