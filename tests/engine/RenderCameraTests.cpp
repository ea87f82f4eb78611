// Cameras on the real GL pipeline (offscreen Mesa): culling masks, depth order, clear flags, viewports,
// render textures with the image chain, replacement shaders by tag, global and per-renderer values.

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, BLACK{0, 0, 0, 1}, WHITE{1, 1, 1, 1};
// The middle pixel of the image, where a quad at the world origin appears for a camera looking
// straight at it.
constexpr int CX = RenderFixture::WIDTH / 2, CY = RenderFixture::HEIGHT / 2;

using RenderCameraTests = RenderFixture;

TEST_F(RenderCameraTests, CullingMaskDrawsOnlyItsLayers) {
    // A red quad on layer 3 to the left, a green one on layer 5 to the right.
    MakeQuad("Left", RED, {-3, 0, 0}, 2, 3);
    MakeQuad("Right", GREEN, {3, 0, 0}, 2, 5);
    Camera& cam = MakeCamera("Cam");
    struct Case {
        uint32_t mask;
        Color left, right;
    } cases[] = {{0xffffffffu, RED, GREEN}, {1u << 3, RED, BLACK}, {1u << 5, BLACK, GREEN}, {1u << 0, BLACK, BLACK}};
    // At depth 10 with a 60 degree view, x = +-3 lands at about +-0.3 of the half width from the centre.
    Vec3 l = cam.WorldToScreenPoint({-3, 0, 0}), r = cam.WorldToScreenPoint({3, 0, 0});
    for (const Case& c : cases) {
        // Only the mask changes between cases, so the camera has to read it anew for each frame.
        cam.cullingMask = c.mask;
        Frames(1);
        Bitmap img = Screen();
        // Screen points count y upwards from the bottom, while bitmap rows count down from the
        // top, hence HEIGHT - 1 - y: a point at y = 0 is in the last row.
        EXPECT_TRUE(PixelNear(img, int(l.x), HEIGHT - 1 - int(l.y), c.left)) << "mask " << c.mask;
        EXPECT_TRUE(PixelNear(img, int(r.x), HEIGHT - 1 - int(r.y), c.right)) << "mask " << c.mask;
    }
}

TEST_F(RenderCameraTests, HigherDepthDrawsLaterAndDepthOnlyClearKeepsTheImage) {
    MakeQuad("Back", RED, {0, 0, 0}, 4, 1);
    MakeQuad("Front", GREEN, {0.5f, 0, 0}, 1, 2);
    Camera& first = MakeCamera("First", {0, 0, -10}, 0);
    first.cullingMask = 1u << 1;
    Camera& second = MakeCamera("Second", {0, 0, -10}, 1);
    second.cullingMask = 1u << 2;
    // Clearing depth alone leaves the colours of the first camera in place, while its depth values
    // can no longer hide what this camera draws.
    second.clearFlags = CameraClearFlags::Depth;
    Frames(1);
    Bitmap img = Screen();
    Vec3 green = second.WorldToScreenPoint({0.5f, 0, 0});
    EXPECT_TRUE(PixelNear(img, int(green.x), HEIGHT - 1 - int(green.y), GREEN));
    // Slightly left of the centre only the red quad is expected, since the green one sits to the
    // right around x = 0.5. This pixel therefore shows what the second camera left untouched.
    EXPECT_TRUE(PixelNear(img, CX - 8, CY, RED)) << "the first camera's image survives a depth-only clear";

    // Swapping the order: the second camera now draws first and the first one's colour clear wipes it.
    second.depth = -1;
    Frames(1);
    img = Screen();
    // The same pixel that was green before: the red quad of the first camera, now drawn last,
    // covers this spot too.
    EXPECT_TRUE(PixelNear(img, int(green.x), HEIGHT - 1 - int(green.y), RED));

    // A colour clear of the later camera hides everything before it.
    second.depth = 1;
    second.clearFlags = CameraClearFlags::SolidColor;
    second.backgroundColor = BLUE;
    Frames(1);
    img = Screen();
    // Red showed through here while the second camera cleared only depth; now its own background
    // replaces it.
    EXPECT_TRUE(PixelNear(img, CX - 8, CY, BLUE));
}

TEST_F(RenderCameraTests, ViewportRectLimitsClearAndDrawing) {
    Camera& full = MakeCamera("Full", {0, 0, -10}, 0);
    full.backgroundColor = RED;
    // With an empty mask neither camera draws an object, so the colours on screen come from the
    // clears alone.
    full.cullingMask = 0;
    Camera& half = MakeCamera("Half", {0, 0, -10}, 1);
    // The rect is in fractions of the target as x, y, width, height: this one is the right half at
    // full height.
    half.rect = {0.5f, 0, 0.5f, 1};
    half.backgroundColor = GREEN;
    half.cullingMask = 0;
    Frames(1);
    Bitmap img = Screen();
    // The second camera clears later, so red survives on the left only if its clear is confined to
    // the rect.
    EXPECT_TRUE(PixelNear(img, 10, CY, RED));
    EXPECT_TRUE(PixelNear(img, WIDTH - 10, CY, GREEN));
    EXPECT_EQ(half.PixelWidth(), WIDTH / 2);
}

TEST_F(RenderCameraTests, TargetTextureAndBlitWithMultiply2x) {
    // The light camera draws a white quad on grey into a render texture; the main camera composites that
    // texture over its red scene with the 2 x source x destination blend.
    auto lightMap = RenderTexture::Create(WIDTH, HEIGHT);
    MakeQuad("Light", WHITE, {0, 0, 0}, 3, 4);
    // Depth 0 puts this camera before the main one at depth 1, so the texture is finished by the
    // time it is composited.
    Camera& lightCam = MakeCamera("LightCam", {0, 0, -10}, 0);
    lightCam.cullingMask = 1u << 4;
    lightCam.backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    lightCam.SetTargetTexture(lightMap);
    Camera& main = MakeCamera("Main", {0, 0, -10}, 1);
    // The main camera's scene is just its background, which gives a known destination colour for
    // the blend at every pixel.
    main.cullingMask = 0;
    main.backgroundColor = {0.4f, 0.2f, 0.1f, 1};
    auto multiply = Material::Create("Hidden/BlitMultiply2x");
    ASSERT_TRUE(multiply);
    // The event is static and passes in the camera that has finished, so the handler has to filter
    // for the main one. Without the test it would also run after the light camera and blit the
    // light map while that texture is the camera's own target.
    auto sub = Camera::OnPostRenderEvent().Subscribe([&](Camera& c) {
        if (&c == &main) Graphics::Blit(lightMap.get(), RenderTexture::Active(), multiply.get());
    });
    Frames(1);
    // The handler captures locals of this test by reference, so it must be gone before they are
    // destroyed.
    Camera::OnPostRenderEvent().Unsubscribe(sub);
    Bitmap img = Screen();
    // Per channel the result is 2 x source x destination: 2 x 0.5 x 0.4 = 0.4 at the corner, and 2
    // x 1 x 0.4 = 0.8 under the white quad.
    EXPECT_TRUE(PixelNear(img, 4, 4, {0.4f, 0.2f, 0.1f, 1})) << "0.5 leaves the scene unchanged";
    EXPECT_TRUE(PixelNear(img, CX, CY, {0.8f, 0.4f, 0.2f, 1})) << "1 doubles it";
    // Reading the texture back shows that the light camera drew into it and that the blit used it
    // only as a source.
    Bitmap offscreen = lightMap->ReadPixels();
    EXPECT_TRUE(PixelNear(offscreen, CX, CY, WHITE));
    EXPECT_TRUE(PixelNear(offscreen, 2, 2, {0.5f, 0.5f, 0.5f, 1}));
}

// Inverts the image (first link) and then swaps red and green (second link) of the camera's chain.
class InvertEffect final : public Component {
    LW_COMPONENT(InvertEffect)
public:
    // Decides what this link does to the image; while it is null the link writes nothing.
    std::shared_ptr<Material> material;
    int calls = 0;
    bool OnRenderImage(Camera&, RenderTexture& src, RenderTexture& dst) override {
        ++calls;
        // The return value tells the chain whether dst was written. Returning false with dst
        // untouched lets the image so far carry on to the next link.
        if (!material) return false;
        Graphics::Blit(&src, &dst, material.get());
        return true;
    }
};
LW_REGISTER_COMPONENT(InvertEffect);

// Takes part in the chain without ever writing, and counts its calls. It shows both that a link
// returning false does not lose the image and in which frames the chain runs at all.
class PassiveComponent final : public Component {
    LW_COMPONENT(PassiveComponent)
public:
    int calls = 0;
    bool OnRenderImage(Camera&, RenderTexture&, RenderTexture&) override {
        ++calls;
        return false;
    }
};
LW_REGISTER_COMPONENT(PassiveComponent);

TEST_F(RenderCameraTests, ImageChainRunsInComponentOrderAndEndsInTheTarget) {
    // Both shaders use a_position directly as the clip position, without a camera matrix, because
    // a blit covers the whole target rather than drawing something in the world.
    const char* INVERT = R"(
#blend off
#ztest Always
#vertex
in vec3 a_position; in vec2 a_texcoord; out vec2 v_uv;
void main() { v_uv = a_texcoord; gl_Position = vec4(a_position.xy, 0.0, 1.0); }
#fragment
uniform sampler2D _MainTex; in vec2 v_uv; out vec4 fragColor;
void main() { vec4 c = texture(_MainTex, v_uv); fragColor = vec4(1.0 - c.rgb, 1.0); }
)";
    const char* SWAP = R"(
#blend off
#ztest Always
#vertex
in vec3 a_position; in vec2 a_texcoord; out vec2 v_uv;
void main() { v_uv = a_texcoord; gl_Position = vec4(a_position.xy, 0.0, 1.0); }
#fragment
uniform sampler2D _MainTex; in vec2 v_uv; out vec4 fragColor;
void main() { vec4 c = texture(_MainTex, v_uv); fragColor = vec4(c.g, c.r, c.b, 1.0); }
)";
    MakeQuad("Quad", RED, {0, 0, 0}, 3);
    Camera& cam = MakeCamera("Cam");
    auto* invert = &cam.GetObject().AddComponent<InvertEffect>();
    invert->material = std::make_shared<Material>(Shader::Create("Test/Invert", INVERT));
    // Placed between the two writing links, so the image has to get past a link that declines to
    // write.
    auto* passive = &cam.GetObject().AddComponent<PassiveComponent>();
    auto* swap = &cam.GetObject().AddComponent<InvertEffect>();
    swap->material = std::make_shared<Material>(Shader::Create("Test/Swap", SWAP));
    Frames(1);
    Bitmap img = Screen();
    // red (1,0,0) -> inverted (0,1,1) -> swapped (1,0,1); black background -> white -> white.
    EXPECT_TRUE(PixelNear(img, CX, CY, {1, 0, 1, 1}));
    EXPECT_TRUE(PixelNear(img, 2, 2, WHITE));
    EXPECT_EQ(passive->calls, 1);
    EXPECT_EQ(RenderTexture::PoolInUse(), 0u) << "the chain gives back its temporaries";

    // A chain in which no one writes stops being run until the component set changes.
    invert->material.reset();
    swap->material.reset();
    // The first of these frames runs the chain and finds that no link writes; the second skips it.
    // That is why two frames raise the count only from 1 to 2.
    Frames(2);
    EXPECT_EQ(passive->calls, 2);
    EXPECT_TRUE(PixelNear(Screen(), CX, CY, RED));
    // Disabling a component changes the set, so the chain is tried once more and the count reaches
    // 3, although there is still no link that writes.
    invert->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(passive->calls, 3);
}

// The light-map pattern: before drawing, a helper camera swaps in a fresh half-size temporary target;
// after drawing it publishes it as a global texture that the main camera's materials sample.
class CaptureToGlobal final : public Component {
    LW_COMPONENT(CaptureToGlobal)
public:
    // Held from one frame to the next: the main camera samples the texture after this camera has
    // finished, so it is given back only at the next OnPreRender.
    std::shared_ptr<RenderTexture> current;
    int factor = 2;
    void OnPreRender(Camera& cam) override {
        // Releasing before asking lets the pool hand the same texture straight back. In the other
        // order two textures would be in use at once and the pool would grow to two. On the first
        // frame current is still null.
        RenderTexture::ReleaseTemporary(current);
        current = RenderTexture::GetTemporary(cam.TargetWidth() / factor, cam.TargetHeight() / factor);
        // The target is set while the frame is already under way, so the camera must pick it up
        // after this callback and before it draws.
        cam.SetTargetTexture(current);
    }
    void OnPostRender(Camera& cam) override {
        Shader::SetGlobalTexture("_LightMap", current);
        // Without this reset the next OnPreRender would measure the half-size texture instead of
        // the screen and halve it again: WIDTH / 2, then WIDTH / 4, and so on.
        cam.SetTargetTexture(nullptr);
    }
};
LW_REGISTER_COMPONENT(CaptureToGlobal);

TEST_F(RenderCameraTests, HelperCameraPublishesATemporaryTextureForTheMainCamera) {
    // The texture coordinate is the pixel's own place on screen: clip coordinates from -1 to 1 are
    // mapped to 0 to 1, so the centre samples at 0.5. The receiver thus shows the light map
    // aligned with the view, wherever the quad itself lies.
    const char* SAMPLE = R"(
#blend off
#vertex
uniform mat4 u_MatrixVP; in vec3 a_position; out vec2 v_screen;
void main() { gl_Position = u_MatrixVP * vec4(a_position, 1.0); v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5; }
#fragment
uniform sampler2D _LightMap; in vec2 v_screen; out vec4 fragColor;
void main() { fragColor = texture(_LightMap, v_screen); }
)";
    // Layer 6 is seen by the light camera alone and layer 7 by the main camera alone, so green can
    // reach the screen only by way of the texture.
    MakeQuad("Light", GREEN, {-2, 0, 0}, 2, 6);
    SpriteRenderer& screen = MakeQuad("Receiver", WHITE, {0, 0, 0}, 20, 7);
    screen.SetSharedMaterial(std::make_shared<Material>(Shader::Create("Test/Sample", SAMPLE)));
    Camera& main = MakeCamera("Main", {0, 0, -10}, 3);
    main.cullingMask = 1u << 7;
    // As a child of the main camera's object it shares that camera's viewpoint, which the
    // screen-aligned sampling relies on.
    Object& child = engine->CreateObject("LightCamera", &main.GetTransform());
    Camera& light = child.AddComponent<Camera>();
    // Lower than the main camera's 3, so the capture is published before the receiver samples it
    // in the same frame.
    light.depth = 1;
    light.cullingMask = 1u << 6;
    light.backgroundColor = RED;
    auto& capture = child.AddComponent<CaptureToGlobal>();
    // Several frames are needed to catch a size that shrinks, a target that stays set or a pool
    // that grows.
    for (int frame = 0; frame < 7; ++frame) {
        Frames(1);
        ASSERT_TRUE(capture.current);
        EXPECT_EQ(capture.current->Width(), WIDTH / 2);
        Bitmap img = Screen();
        Vec3 g = main.WorldToScreenPoint({-2, 0, 0});
        EXPECT_TRUE(PixelNear(img, int(g.x), HEIGHT - 1 - int(g.y), GREEN, 24)) << "frame " << frame;
        // Red is the light camera's background and is set nowhere else, so it too has come through
        // the texture.
        EXPECT_TRUE(PixelNear(img, WIDTH - 10, 10, RED, 24));
        EXPECT_EQ(light.TargetTexture(), nullptr) << "cleared after its frame";
    }
    EXPECT_EQ(RenderTexture::PoolSize(), 1u) << "one temporary reused frame after frame";
}

TEST_F(RenderCameraTests, TemporaryTexturesAreReusedAndFreedWhenIdle) {
    auto a = RenderTexture::GetTemporary(32, 16);
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(32, 16);
    EXPECT_EQ(a, b) << "a released texture of the same description is handed out again";
    // The first texture is out again as b, so an equal request now has to get a different one.
    auto c = RenderTexture::GetTemporary(32, 16);
    EXPECT_NE(b, c);
    // Its width differs, so it cannot share an entry with the others. The pool then holds three:
    // the one known as both a and b, then c and d.
    auto d = RenderTexture::GetTemporary(16, 16);
    EXPECT_EQ(RenderTexture::PoolSize(), 3u);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);
    RenderTexture::ReleaseTemporary(d);
    // The pool drops released textures only after they have gone unused for some frames. The local
    // pointers still exist here, so the count that falls to 0 is that of the pool's entries, not
    // of living textures.
    Frames(10);
    EXPECT_EQ(RenderTexture::PoolSize(), 0u);
}

TEST_F(RenderCameraTests, ReplacementShaderPicksTheSubShaderByTag) {
    // Two quads whose shaders carry RenderType Opaque and Light; the replacement turns Opaque black-out
    // white, Light blue, and has nothing for the third (untagged) one, which is then not drawn at all.
    auto opaque = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    opaque->SetColor("_Color", RED);
    const char* LIGHT = R"(
#subshader RenderType=Light
#blend off
#vertex
uniform mat4 u_MatrixVP; in vec3 a_position;
void main() { gl_Position = u_MatrixVP * vec4(a_position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }
)";
    const char* REPLACE = R"(
#subshader RenderType=Opaque
#blend off
#vertex
uniform mat4 u_MatrixVP; in vec3 a_position;
void main() { gl_Position = u_MatrixVP * vec4(a_position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 1.0, 1.0, 1.0); }
#subshader RenderType=Light
#blend off
#vertex
uniform mat4 u_MatrixVP; in vec3 a_position;
void main() { gl_Position = u_MatrixVP * vec4(a_position, 1.0); }
#fragment
uniform float _Strength; out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, _Strength, 1.0); }
)";
    auto light = std::make_shared<Material>(Shader::Create("Test/Light", LIGHT));
    auto replacement = Shader::Create("Test/Replacement", REPLACE);
    ASSERT_TRUE(light && replacement);
    // The material's own shader has no _Strength, so the value has no effect until the replacement
    // reads it. The blue result below therefore shows that replacement shaders receive the values
    // of the replaced material.
    light->SetFloat("_Strength", 1.0f);
    SpriteRenderer& a = MakeQuad("Opaque", WHITE, {-3, 0, 0}, 2);
    a.SetSharedMaterial(opaque);
    SpriteRenderer& b = MakeQuad("Light", WHITE, {0, 0, 0}, 2);
    b.SetSharedMaterial(light);
    MakeQuad("Plain", GREEN, {3, 0, 0}, 2);
    Camera& cam = MakeCamera("Cam");
    // Turns a world x on the middle line into a bitmap column and row, with y flipped as in the
    // tests above.
    auto px = [&](float x) {
        Vec3 s = cam.WorldToScreenPoint({x, 0, 0});
        return std::pair{int(s.x), HEIGHT - 1 - int(s.y)};
    };
    Frames(1);
    Bitmap img = Screen();
    EXPECT_TRUE(PixelNear(img, px(-3).first, px(-3).second, RED));
    EXPECT_TRUE(PixelNear(img, px(0).first, px(0).second, GREEN));
    EXPECT_TRUE(PixelNear(img, px(3).first, px(3).second, GREEN));

    // The second argument names the tag whose value is compared between each object's shader and
    // the sub-shaders of the replacement.
    cam.SetReplacementShader(replacement, "RenderType");
    Frames(1);
    img = Screen();
    EXPECT_TRUE(PixelNear(img, px(-3).first, px(-3).second, WHITE));
    EXPECT_TRUE(PixelNear(img, px(0).first, px(0).second, BLUE)) << "the material's values still apply";
    EXPECT_TRUE(PixelNear(img, px(3).first, px(3).second, BLACK)) << "no matching sub-shader: not drawn";

    // The quad turns green again through its own shader, so the replacement belonged to the camera
    // and left the materials as they were.
    cam.ResetReplacementShader();
    Frames(1);
    EXPECT_TRUE(PixelNear(Screen(), px(0).first, px(0).second, GREEN));
}

TEST_F(RenderCameraTests, GlobalValuesKeywordsAndPropertyBlocks) {
    // Each colour channel reports one mechanism: red the global float, green _Strength times the
    // global texture, blue the keyword. One pixel is enough to tell which of them went wrong.
    const char* SRC = R"(
#keywords MULTI_SHADOW
#property _Strength float 0.25
#blend off
#vertex
uniform mat4 u_MatrixVP; in vec3 a_position;
void main() { gl_Position = u_MatrixVP * vec4(a_position, 1.0); }
#fragment
uniform float _Strength; uniform float _globalRed; uniform sampler2D _GlobalTex; out vec4 fragColor;
void main() {
    float b = 0.0;
#ifdef MULTI_SHADOW
    b = 1.0;
#endif
    fragColor = vec4(_globalRed, _Strength * texture(_GlobalTex, vec2(0.5)).g, b, 1.0);
}
)";
    auto shared = std::make_shared<Material>(Shader::Create("Test/Globals", SRC));
    SpriteRenderer& left = MakeQuad("Left", WHITE, {-2, 0, 0}, 2);
    SpriteRenderer& right = MakeQuad("Right", WHITE, {2, 0, 0}, 2);
    // Both quads use the very same material, so a difference between them can come only from the
    // property block.
    left.SetSharedMaterial(shared);
    right.SetSharedMaterial(shared);
    Camera& cam = MakeCamera("Cam");
    Vec3 l = cam.WorldToScreenPoint({-2, 0, 0}), r = cam.WorldToScreenPoint({2, 0, 0});
    int ly = HEIGHT - 1 - int(l.y), ry = HEIGHT - 1 - int(r.y);

    // Defaults: no global texture means white; no global float means 0; the keyword is off.
    Frames(1);
    Bitmap img = Screen();
    // The white default texture has green 1, so green is the declared default of _Strength: 0.25 x
    // 1.
    EXPECT_TRUE(PixelNear(img, int(l.x), ly, {0, 0.25f, 0, 1}));

    Shader::SetGlobalFloat("_globalRed", 1.0f);
    Shader::EnableKeyword("MULTI_SHADOW");
    Shader::SetGlobalTexture("_GlobalTex", Texture2D::Create(Bitmap(1, 1, {0, 0.5f, 0, 1})));
    MaterialPropertyBlock block;
    // Starts from the renderer's present block and adds one value to it before handing it back.
    right.GetPropertyBlock(block);
    block.SetFloat("_Strength", 1.0f);
    right.SetPropertyBlock(block);
    Frames(1);
    img = Screen();
    // The texture's green of 0.5 scales both sides: 0.25 x 0.5 = 0.125 here, and 1 x 0.5 = 0.5 on
    // the right, where the block sets _Strength to 1.
    EXPECT_TRUE(PixelNear(img, int(l.x), ly, {1, 0.125f, 1, 1}));
    EXPECT_TRUE(PixelNear(img, int(r.x), ry, {1, 0.5f, 1, 1})) << "the block overrides only its renderer";

    // Changing the shared material reaches the left quad only, as the block still takes precedence
    // on the right. Red stays 1 on both, since the global float is left set, and blue falls to 0
    // with the keyword.
    shared->SetFloat("_Strength", 0.0f);
    Shader::DisableKeyword("MULTI_SHADOW");
    Frames(1);
    img = Screen();
    EXPECT_TRUE(PixelNear(img, int(l.x), ly, {1, 0, 0, 1}));
    EXPECT_TRUE(PixelNear(img, int(r.x), ry, {1, 0.5f, 0, 1}));
}

} // namespace
} // namespace lw::test
