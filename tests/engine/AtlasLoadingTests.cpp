// Atlases ready for upload: the texture file round trip (premultiplied, bottom row first), damaged files
// refused without a crash, atlases read on worker threads when scene data names them, and the PNG used when
// the texture file cannot be read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextureFile.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

using AtlasLoadingTests = RenderFixture;

// Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Opening truncates the file, so shorter damaged data leaves no old tail behind. The temporary
// stream closes at the end of the statement, which puts the bytes on disk before the next read.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Writes straight-alpha pixels with the top row first and expects them back premultiplied and
// flipped: red 255 at alpha 128 becomes 255 * 128 / 255 = 128, and the blue row comes first. The
// same file is then damaged in several ways, and each read must fail with a message.
TEST_F(AtlasLoadingTests, TextureFilesHoldPremultipliedPixelsBottomRowFirstAndRefuseDamage) {
    // Two rows: top half-transparent red, bottom opaque blue.
    const std::vector<uint8_t> topFirst = {255, 0, 0, 128, 255, 0, 0, 128, 0, 0, 255, 255, 0, 0, 255, 255};
    const std::string path = tempDir + "/two.tex";
    ASSERT_TRUE(TextureFile::Write(path, 2, 2, topFirst.data()));
    TexturePixels read = TextureFile::Read(path);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgba, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 255, 255, 128, 0, 0, 128, 128, 0, 0, 128}));

    // The undamaged bytes are kept as the source for every case. The last case leaves length and
    // header as they were, so only a check of the content can notice it; XOR with a non-zero value
    // is certain to change the byte.
    const std::vector<uint8_t> good = ReadAll(path);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }},
        {"truncated header", [](auto& b) { b.resize(10); }},
        {"truncated pixels", [](auto& b) { b.resize(b.size() - 4); }},
        {"huge width", [](auto& b) { b[10] = 0x7f; }},
        {"size not matching the pixels", [](auto& b) { b[8] = 3; }},
        {"corrupted pixels", [](auto& b) { b[b.size() - 3] ^= 0x5a; }},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one kind of damage from adding to the next.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        WriteAll(path, bytes);
        TexturePixels bad = TextureFile::Read(path);
        EXPECT_FALSE(bad.Ok()) << c.what;
        EXPECT_FALSE(bad.error.empty()) << c.what;
        // A failed read must not hand out partly decoded pixels.
        EXPECT_TRUE(bad.rgba.empty()) << c.what;
    }
    EXPECT_FALSE(TextureFile::Read(tempDir + "/missing.tex").Ok());
}

TEST_F(AtlasLoadingTests, SceneDataStartsWorkersAndTheLoadedAtlasDrawsItsPixels) {
    // An atlas "cells" of a green and a red cell, with its PNG and its texture file.
    Bitmap img(32, 16);
    // The colours split by column, so all rows are alike and row order cannot affect the result;
    // full opacity means premultiplying changes nothing either.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) img.SetPixel(x, y, x < 16 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
    ASSERT_TRUE(img.SavePng(tempDir + "/art/cells.png"));
    ASSERT_TRUE(TextureFile::Write(tempDir + "/art/cells.tex", 32, 16, img.Pixels().data()));
    nlohmann::json desc = {{"image", "cells.png"},
                           {"texture", "cells.tex"},
                           {"pixelsPerUnit", 16},
                           {"sprites",
                            {{{"name", "green"}, {"rect", {0, 0, 16, 16}}}, {{"name", "red"}, {"rect", {16, 0, 16, 16}}}}}};
    std::ofstream(tempDir + "/art/cells.json") << desc.dump();

    // The atlas name is the part before the slash, so "cells/red" asks for "cells". The other two
    // strings have the same shape but name no existing atlas.
    SpriteAtlas::PreloadReferencedBy(
        nlohmann::json{{"objects", {{{"sprite", "cells/red"}}, {{"text", "not/an atlas"}}, {{"x", "nope/none"}}}}});
    // Has to be checked before Load, which takes over the pending atlas and brings the count back
    // to zero.
    EXPECT_EQ(SpriteAtlas::PendingCount(), 1u) << "only the atlas that exists is read";
    auto atlas = SpriteAtlas::Load("cells");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(SpriteAtlas::PendingCount(), 0u);
    EXPECT_EQ(atlas->GetTexture()->Width(), 32);

    MakeCamera("Cam");
    SpriteRenderer& quad = MakeQuad("Quad", Color::White(), {0, 0, 0}, 3);
    // Drawing both cells on the same quad shows that each sprite picks its own half of the texture
    // and that a change of sprite reaches the next frame.
    quad.SetSprite(atlas->Find("red"));
    Frames(1);
    EXPECT_TRUE(PixelNear(Screen(), WIDTH / 2, HEIGHT / 2, {1, 0, 0, 1}));
    quad.SetSprite(atlas->Find("green"));
    Frames(1);
    EXPECT_TRUE(PixelNear(Screen(), WIDTH / 2, HEIGHT / 2, {0, 1, 0, 1}));

    // A damaged texture file: the PNG stands in, with a logged error.
    atlas.reset();
    // The test's pointer and the quad's sprite are both released before unloading, so that the
    // atlas counts as unused and the next Load reads the files again.
    quad.SetSprite(std::shared_ptr<Sprite>());
    Resources::UnloadUnusedAssets();
    // Five bytes are even shorter than the ten-byte header refused in the test above.
    WriteAll(tempDir + "/art/cells.tex", {'L', 'W', 'T', 'X', 1});
    auto again = SpriteAtlas::Load("cells");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->Find("red"), nullptr);
    EXPECT_EQ(again->GetTexture()->Width(), 32);
    // The width alone would also fit the texture file; the logged message shows that the PNG was
    // used.
    EXPECT_TRUE(log->Contains("using its PNG"));
}

} // namespace
} // namespace lw::test
