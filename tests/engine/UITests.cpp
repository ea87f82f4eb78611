// The UI layer without drawing: canvas scaling, rect layout, canvas groups, buttons, toggles and their
// groups, masks and sort order for the pointer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Runs the UI layer inside a real engine and checks it from the outside: tests build canvases and
// elements as scene objects, feed in pointer, navigation, SDL or injected input, then read back
// rects, tints, focus and event lists. The helpers share the fixture's engine and place elements
// in canvas units around the parent's centre. At the 1920x1080 size set up here the canvas scale
// is 1, so an offset of {0, 0} on a canvas is screen point {960, 540}, with y counted upwards.
// Click handlers append to a vector owned by the test, so one list shows both what fired and in
// which order.
class UITests : public EngineFixture {
protected:
    void SetUp() override {
        // The base must run first, because Screen reaches through engine.
        EngineFixture::SetUp();
        Screen(1920, 1080);
    }
    void Screen(int w, int h) { engine->System<RenderSystem>().SetScreenSize(w, h); }
    UISystem& UI() { return engine->System<UISystem>(); }

    Canvas& MakeCanvas(int sortOrder = 0) {
        Object& o = engine->CreateObject("Canvas");
        o.AddComponent<RectTransform>();
        auto& c = o.AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }
    /// An element with an image, anchored at the parent's centre.
    RectTransform& MakeElement(const char* name, Transform& parent, Vec2 pos, Vec2 size) {
        Object& o = engine->CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        o.AddComponent<Image>();
        return rt;
    }
    // Buttons are 200x100, so one at the canvas centre covers x 860 to 1060 and y 490 to 590. Pass
    // null for clicks when nobody needs to hear about presses.
    Button& MakeButton(const char* name, Transform& parent, Vec2 pos, std::vector<std::string>* clicks) {
        RectTransform& rt = MakeElement(name, parent, pos, {200, 100});
        auto& b = rt.GetObject().AddComponent<Button>();
        // The handler keeps the two raw pointers, not copies: the vector and the name must outlive
        // any click. String literals and a vector local to the test body meet that.
        if (clicks) b.onClick.Subscribe([clicks, name] { clicks->push_back(name); });
        return b;
    }
    /// Press and release at screen points.
    void Click(Vec2 down, Vec2 up) {
        UI().PointerDown(down);
        UI().PointerUp(up);
    }
    void Click(Vec2 at) { Click(at, at); }
};

TEST_F(UITests, CanvasScalesFromTheReferenceToEveryAspect) {
    Canvas& canvas = MakeCanvas();
    // Pivot at the centre, half its size in from the corner: at scale 1 the right edge is 1920 -
    // 50 + 50 = 1920. Offset and size scale together, so the edge stays on the corner.
    RectTransform& corner = MakeElement("Corner", canvas.GetTransform(), {-50, -50}, {100, 100});
    corner.anchorMin = corner.anchorMax = {1, 1};
    // The expected scale is the geometric mean of the width and height ratios to 1920x1080. For
    // 1440x1080 these are 0.75 and 1, giving sqrt(0.75), about 0.866.
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1920, 1080, 1.0f},
                 {3840, 2160, 2.0f},
                 {1440, 1080, std::sqrt(0.75f)},
                 {2560, 1080, std::sqrt(2560.0f / 1920.0f)},
                 {1024, 768, std::sqrt(1024.0f / 1920 * 768 / 1080)},
                 {800, 600, std::sqrt(800.0f / 1920 * 600 / 1080)}};
    for (const Case& c : cases) {
        Screen(c.w, c.h);
        // Layout has to be brought up to date for the new size before the scale and rects are
        // read.
        UI().Refresh();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        // The element anchored to the top-right corner touches that corner at every size.
        UIRect r = corner.ScreenRect();
        EXPECT_NEAR(r.x + r.width, c.w, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y + r.height, c.h, 0.01);
        EXPECT_NEAR(r.width, 100 * c.scale, 0.01);
    }
    // At 1 the width ratio no longer counts: 1080 / 1080 gives scale 1, and the canvas becomes
    // 2560 units wide instead of 1920.
    canvas.matchWidthOrHeight = 1;
    Screen(2560, 1080);
    UI().Refresh();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f) << "matching the height";
    EXPECT_NEAR(canvas.CanvasSize(2560, 1080).x, 2560, 0.01);
}

TEST_F(UITests, RectTransformAnchorsPivotSizeAndScale) {
    Canvas& canvas = MakeCanvas();
    Object& panelObj = engine->CreateObject("Panel", &canvas.GetTransform());
    auto& panel = panelObj.AddComponent<RectTransform>();
    // Stretched with margins of 100 left/right and 50 top/bottom.
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    // With stretched anchors sizeDelta is added to the parent's size: 1920 - 200 = 1720 and 1080 -
    // 100 = 980. The leftover splits evenly, which puts the lower left corner at {100, 50}.
    panel.sizeDelta = {-200, -100};
    RectTransform& child = MakeElement("Child", panelObj.GetTransform(), {0, 0}, {300, 200});
    child.anchorMin = child.anchorMax = {0, 1};
    child.pivot = {0, 1};
    // Measured from the panel's top-left corner at {100, 1030}, so the child's own top-left corner
    // lands on {110, 1010}.
    child.anchoredPosition = {10, -20};
    UI().Refresh();
    UIRect p = panel.ScreenRect();
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 50);
    EXPECT_FLOAT_EQ(p.width, 1720);
    EXPECT_FLOAT_EQ(p.height, 980);
    UIRect c = child.ScreenRect();
    EXPECT_FLOAT_EQ(c.x, 110);
    EXPECT_FLOAT_EQ(c.y + c.height, 1030 - 20);
    EXPECT_FLOAT_EQ(c.width, 300);
    // The object's scale works around the pivot (the top-left corner here).
    child.GetTransform().SetLocalScale({2, 0.5f, 1});
    UI().Refresh();
    // Width goes from 300 to 600 and height from 200 to 100, while the left edge at 110 and the
    // top at 1010 stay put.
    c = child.ScreenRect();
    EXPECT_FLOAT_EQ(c.x, 110);
    EXPECT_FLOAT_EQ(c.width, 600);
    EXPECT_FLOAT_EQ(c.height, 100);
    EXPECT_FLOAT_EQ(c.y + c.height, 1010);
}

TEST_F(UITests, ButtonClicksOnReleaseInsideOnly) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> clicks;
    Button& b = MakeButton("Play", canvas.GetTransform(), {0, 0}, &clicks);
    Vec2 centre{960, 540}, outside{960, 800};
    // A click needs both the press and the release on the button, but not at the same point:
    // {1050, 580} is still inside, near its upper right corner.
    struct Case {
        Vec2 down, up;
        bool interactable;
        size_t expected;
    } cases[] = {{centre, centre, true, 1},
                 {centre, outside, true, 0},
                 {outside, centre, true, 0},
                 {centre, {1050, 580}, true, 1},
                 {centre, centre, false, 0}};
    for (const Case& c : cases) {
        clicks.clear();
        b.interactable = c.interactable;
        Click(c.down, c.up);
        EXPECT_EQ(clicks.size(), c.expected) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
    // Colour states on the target graphic.
    b.interactable = true;
    Graphic* g = b.targetGraphic.Get();
    ASSERT_TRUE(g);
    UI().PointerDown(centre);
    EXPECT_EQ(g->stateTint, b.pressedColor);
    UI().PointerUp(centre);
    // The hover tint is read after a move, so the pointer's position is known to the UI again once
    // the press is over.
    UI().PointerMove(centre);
    EXPECT_EQ(g->stateTint, b.highlightedColor);
    UI().PointerMove(outside);
    EXPECT_EQ(g->stateTint, b.normalColor);
    b.interactable = false;
    // The flag is assigned directly, without any pointer event, so the tint is refreshed by hand
    // before it is read.
    b.UpdateVisual();
    EXPECT_EQ(g->stateTint, b.disabledColor);
    // A button destroyed between press and release is simply forgotten.
    b.interactable = true;
    UI().PointerDown(centre);
    // The reference b dangles from here on; the later presses go to a new button in the same
    // place.
    engine->DestroyImmediate(b.GetObject());
    EXPECT_FALSE(UI().PointerUp(centre));
    MakeButton("Again", canvas.GetTransform(), {0, 0}, &clicks);
    // The UI takes presses on its elements and leaves the rest of the screen to the world.
    EXPECT_TRUE(UI().PointerDown(centre));
    UI().PointerUp(centre);
    EXPECT_FALSE(UI().PointerDown({10, 10}));
    UI().PointerUp({10, 10});
}

TEST_F(UITests, CanvasGroupsMultiplyAlphaAndGateThePointer) {
    Canvas& canvas = MakeCanvas();
    Object& outer = engine->CreateObject("Outer", &canvas.GetTransform());
    outer.AddComponent<RectTransform>().Stretch();
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    Object& inner = engine->CreateObject("Inner", &outer.GetTransform());
    inner.AddComponent<RectTransform>().Stretch();
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    std::vector<std::string> clicks;
    Button& b = MakeButton("B", inner.GetTransform(), {0, 0}, &clicks);
    // Lowered alpha does not keep the pointer out: the click below still counts.
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    UI().Refresh();
    Vec2 at{960, 540};
    Click(at);
    EXPECT_EQ(clicks.size(), 1u);

    outerGroup.interactable = false;
    Click(at);
    EXPECT_EQ(clicks.size(), 1u) << "a non-interactable group above disables the button";
    EXPECT_FALSE(b.IsInteractable());
    EXPECT_TRUE(UI().PointerDown(at)) << "but it still blocks the pointer";
    UI().PointerUp(at);

    // Switched back on so that blocksRaycasts alone decides the next presses.
    outerGroup.interactable = true;
    innerGroup.blocksRaycasts = false;
    EXPECT_FALSE(UI().PointerDown(at)) << "a group that does not block lets the press through";
    UI().PointerUp(at);
    Click(at);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITests, ToggleGroupReportsOffBeforeOn) {
    Canvas& canvas = MakeCanvas();
    Object& groupObj = engine->CreateObject("Group", &canvas.GetTransform());
    // Membership comes from SetGroup, not from the hierarchy: the toggles are children of the
    // canvas, beside the group object.
    auto& group = groupObj.AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Toggle*> toggles;
    const char* names[] = {"Easy", "Default", "Hard"};
    for (int i = 0; i < 3; ++i) {
        // The offsets are -400, 0 and 400, which puts the toggles at screen x 560, 960 and 1360.
        RectTransform& rt = MakeElement(names[i], canvas.GetTransform(), {-400.0f + 400 * i, 0}, {200, 100});
        auto& t = rt.GetObject().AddComponent<Toggle>();
        t.SetGroup(&group);
        // The handler captures its own copy of the name, since n ends with this pass of the loop.
        std::string n = names[i];
        t.onValueChanged.Subscribe([&events, n](bool on) { events.push_back(n + (on ? ":on" : ":off")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(events, (std::vector<std::string>{"Easy:on"}));
    events.clear();
    // Lands on Hard. Easy has to report off first, so a listener never sees two toggles on;
    // Default was off already and stays quiet.
    Click({960 + 400, 540});
    EXPECT_EQ(events, (std::vector<std::string>{"Easy:off", "Hard:on"}));
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    events.clear();
    Click({960 + 400, 540});
    EXPECT_TRUE(events.empty()) << "the one that is on stays on";
    // The refused change must not raise an event either: events is not cleared before the next
    // click, and the list after it holds just Hard:off.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->IsOn()) << "the group keeps one on";
    group.allowSwitchOff = true;
    Click({960 + 400, 540});
    EXPECT_EQ(events, (std::vector<std::string>{"Hard:off"}));
    EXPECT_FALSE(group.AnyTogglesOn());
    events.clear();
    toggles[1]->SetIsOn(true, false);
    EXPECT_TRUE(events.empty()) << "silent changes raise nothing";
    // A lone toggle flips on each click and shows its checkmark only while on.
    RectTransform& rt = MakeElement("Sound", canvas.GetTransform(), {0, 300}, {100, 100});
    auto& sound = rt.GetObject().AddComponent<Toggle>();
    RectTransform& check = MakeElement("Check", rt.GetTransform(), {0, 0}, {50, 50});
    sound.graphic = check.GetObject().GetComponent<Graphic>();
    sound.SetIsOn(true);
    EXPECT_FLOAT_EQ(check.GetObject().GetComponent<Graphic>()->alphaMultiplier, 1.0f);
    // The point {960, 840} is the centre of both the toggle and its checkmark, so a press over the
    // child still has to flip the parent.
    Click({960, 840});
    EXPECT_FALSE(sound.IsOn());
    EXPECT_FLOAT_EQ(check.GetObject().GetComponent<Graphic>()->alphaMultiplier, 0.0f);
}

TEST_F(UITests, MasksClipThePointerAndHigherCanvasesComeFirst) {
    Canvas& low = MakeCanvas(0);
    Canvas& high = MakeCanvas(5);
    std::vector<std::string> clicks;
    MakeButton("Low", low.GetTransform(), {0, 0}, &clicks);
    Button& top = MakeButton("High", high.GetTransform(), {0, 0}, &clicks);
    Click({960, 540});
    EXPECT_EQ(clicks, (std::vector<std::string>{"High"}));
    top.GetObject().SetActive(false);
    Click({960, 540});
    EXPECT_EQ(clicks.back(), "Low");

    // A button half outside a mask takes presses only inside it.
    RectTransform& window = MakeElement("Window", low.GetTransform(), {0, -300}, {200, 100});
    window.GetObject().AddComponent<Mask>();
    // Keeps the window's own image from taking presses, so that hits here come from the button.
    window.GetObject().GetComponent<Graphic>()->raycastTarget = false;
    MakeButton("Masked", window.GetTransform(), {150, 0}, &clicks);
    clicks.clear();
    // x 1040 lies in both the window and the button; x 1160 below lies in the button alone.
    Click({960 + 80, 240});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Masked"}));
    Click({960 + 200, 240});
    EXPECT_EQ(clicks.size(), 1u) << "outside the mask nothing is hit";
}

TEST_F(UITests, SdlEventsArriveInScreenPixelsFromTheBottomLeft) {
    Canvas& canvas = MakeCanvas();
    std::vector<std::string> clicks;
    Button& corner = MakeButton("Corner", canvas.GetTransform(), {0, 0}, &clicks);
    auto* crt = corner.GetObject().GetComponent<RectTransform>();
    // Pinned to the top-left corner, the button covers x 0 to 200 and y 980 to 1080. The event's y
    // of 20 becomes 1060 and hits; taken unflipped, it would miss.
    crt->anchorMin = crt->anchorMax = {0, 1};
    crt->pivot = {0, 1};
    crt->anchoredPosition = {0, 0};
    clicks.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 20;
    e.button.y = 20; // SDL counts from the top
    EXPECT_TRUE(UI().HandleEvent(e));
    // SDL_Event is a union whose members all begin with the type, so the button and position set
    // above still hold for the release.
    e.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(UI().HandleEvent(e));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Corner"}));
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the screen: 0.01 * 1920 is about 19 across and 0.02 * 1080
    // about 22 down from the top, again on the button.
    f.tfinger.x = 0.01f;
    f.tfinger.y = 0.02f;
    EXPECT_TRUE(UI().HandleEvent(f));
    f.type = SDL_FINGERUP;
    UI().HandleEvent(f);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UITests, FocusMovesByScreenPositionAndEnterPressesIt) {
    // Three buttons in a row, one below the middle, one under a panel (unreachable) and one switched off:
    //     Left   Mid   Right
    //           Below
    Canvas& c = MakeCanvas();
    Transform& root = c.GetObject().GetTransform();
    std::vector<std::string> clicks;
    MakeButton("Left", root, {-500, 200}, &clicks);
    MakeButton("Mid", root, {0, 200}, &clicks);
    // Sits 20 higher than Left and Mid but still counts as the same row, so it comes after them in
    // the order instead of first.
    Button& right = MakeButton("Right", root, {500, 220}, &clicks);
    MakeButton("Below", root, {40, -200}, &clicks);
    Button& covered = MakeButton("Covered", root, {-500, -400}, &clicks);
    // Created after Covered under the same parent and larger than it, so it lies on top and hides
    // the whole button.
    MakeElement("Panel", root, {-500, -400}, {400, 300});
    Button& off = MakeButton("Off", root, {500, -200}, &clicks);
    off.interactable = false;

    std::vector<std::string> order;
    for (Selectable* s : UI().Focusables()) order.push_back(s->GetObject().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Left", "Mid", "Right", "Below"}));

    auto name = [&] { return UI().Focused() ? UI().Focused()->GetObject().Name() : std::string("none"); };
    const uint32_t up = static_cast<uint32_t>(NavKey::Up), down = static_cast<uint32_t>(NavKey::Down),
                   l = static_cast<uint32_t>(NavKey::Left), r = static_cast<uint32_t>(NavKey::Right),
                   next = static_cast<uint32_t>(NavKey::Next), prev = static_cast<uint32_t>(NavKey::Previous);
    struct Step {
        uint32_t key;
        const char* focused;
    };
    // No focus yet: the first move shows it on the first element in reading order. Diagonal neighbours count
    // (Left from Below reaches Left); the one straight ahead wins over a nearer one off to the side.
    const Step steps[] = {{r, "Left"},    {r, "Mid"},    {r, "Right"}, {r, "Right"}, {down, "Below"},
                          {l, "Left"},    {down, "Below"}, {up, "Mid"},  {l, "Left"},  {up, "Left"},
                          {prev, "Below"}, {next, "Left"}, {next, "Mid"}};
    for (const Step& s : steps) {
        UI().Navigate(s.key);
        EXPECT_EQ(name(), s.focused) << "key " << s.key;
    }
    EXPECT_TRUE(UI().Navigate(static_cast<uint32_t>(NavKey::Submit)));
    EXPECT_EQ(clicks, std::vector<std::string>{"Mid"});

    // A screen names its first focus; focus on something that stops being reachable is dropped.
    UI().SetFocus(&right);
    EXPECT_EQ(name(), "Right");
    // No refresh or move follows: the focus must already read as gone when it is next asked for.
    right.GetObject().SetActive(false);
    EXPECT_EQ(name(), "none");
    EXPECT_FALSE(UI().Navigate(static_cast<uint32_t>(NavKey::Submit)));
    // Covered is active and interactable, but the panel over it is enough for the focus to be
    // refused.
    UI().SetFocus(&covered);
    EXPECT_EQ(name(), "none");
}

TEST_F(UITests, InputFramesPressButtonsSoReplaysDoToo) {
    Canvas& c = MakeCanvas();
    std::vector<std::string> clicks;
    MakeButton("Play", c.GetObject().GetTransform(), {0, 0}, &clicks);
    // Input is given the same size as the UI, so injected points mean the same pixels to both.
    Input::SetScreenSize({1920, 1080});
    Input::InjectTouch(3, TouchPhase::Began, {960, 540});
    Frames(1);
    // Same touch id as the press, and a frame later. The small drift stays inside the button, so
    // it still counts as a click.
    Input::InjectTouch(3, TouchPhase::Ended, {962, 538});
    Frames(2);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    // Play is the only button, so Next lands on it; Submit then gets a frame of its own to press
    // it.
    Input::InjectNav(NavKey::Next);
    Frames(1);
    Input::InjectNav(NavKey::Submit);
    Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play"}));
}

} // namespace
} // namespace lw::test
