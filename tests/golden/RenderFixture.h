#pragma once
// A headless engine with rendering on and a small offscreen window (left open for the tests of one process),
// plus helpers to build test scenes: coloured sprites from a generated atlas, cameras, reading pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace lw::test {

class RenderFixture : public ::testing::Test {
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 180;
    std::shared_ptr<Sprite> AtlasSpritePublic(const std::string& cell) { return AtlasSprite(cell); }

protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs n frames of 1/60 s (each ends with the render).
    void Frames(int n = 1);
    Bitmap Screen() const { return window->ReadPixels(); }

    /// A camera at (x, y, -10) looking along +z.
    Camera& MakeCamera(const char* name, Vec3 position = {0, 0, -10}, float depth = 0);
    /// A 1x1 unit sprite of one flat colour (a 4x4 texture shared per colour).
    SpriteRenderer& MakeQuad(const char* name, Color color, Vec3 position, float size = 1, int layer = 0);
    /// A sprite of the shared generated atlas (four coloured cells "test/red", "test/green", "test/blue",
    /// "test/white", 16x16 pixels each, 16 pixels per unit).
    std::shared_ptr<Sprite> AtlasSprite(const std::string& cell);

    /// Opens the window the render tests of a process share, unless it is open already, and sets it to
    /// width x height. The offscreen driver keeps the surface a window was opened with while the window takes
    /// other sizes, so the surface is made as large as the largest shape any render test draws (or as asked,
    /// when that is larger): each test then gets the size it asks for, whichever ran first in the process.
    static void OpenSharedWindow(int width, int height);
    static constexpr int SURFACE_WIDTH = 560;
    static constexpr int SURFACE_HEIGHT = 270;

    static Window* window;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<CaptureSink> log;
    std::string tempDir;
};

/// A pixel compares to a colour within tol (0-255) per channel (alpha ignored).
::testing::AssertionResult PixelNear(const Bitmap& img, int x, int y, Color expected, int tol = 6);

} // namespace lw::test
