// Paths and images from data stay inside their bounds: every path a data file names goes through the one
// resource check (relative, no "..", links resolved inside the asset roots), images larger than the limit are
// refused from their header, and a load that failed is not tried again in the same scene.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Resources.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG whose header claims width x height; the image data behind it is a few bytes of nothing.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
        PutBig32(png, static_cast<uint32_t>(body.size()));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        png.insert(png.end(), typed.begin(), typed.end());
        PutBig32(png, Crc32(typed.data(), typed.size()));
    };
    std::vector<uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return png;
}

class AssetBoundary : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        base = fs::temp_directory_path() / ("lw-assets-" + std::to_string(::getpid()));
        fs::remove_all(base);
        root = base / "assets";
        outside = base / "outside";
        fs::create_directories(root / "art");
        fs::create_directories(root / "scenes");
        fs::create_directories(outside);
        // A real image, inside the root and outside it.
        Bitmap(8, 8, Color(1, 0, 0, 1)).SavePng((root / "art" / "good.png").string());
        Bitmap(8, 8, Color(0, 1, 0, 1)).SavePng((outside / "x.png").string());
        Resources::SetRoots({root.string(), LW_SOURCE_ASSETS});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteAtlas(const std::string& name, const std::string& image) {
        Write(root / "art" / (name + ".json"),
              R"({"image": ")" + image + R"(", "sprites": [{"name": "a", "rect": [0, 0, 8, 8]}],
                   "width": 8, "height": 8})");
    }
    fs::path base, root, outside;
};

TEST_F(AssetBoundary, PathsFromDataNeverLeaveTheAssets) {
    fs::create_symlink(outside / "x.png", root / "art" / "linked.png");
    fs::create_symlink(outside, root / "art" / "linkdir");
    struct Case {
        const char* atlas;
        std::string image;
        std::string error; // part of the logged refusal
    };
    const Case cases[] = {
        {"dotdot", "../../outside/x.png", "Refusing unsafe resource path \"art/../../outside/x.png\""},
        {"absolute", (outside / "x.png").string(), "Refusing unsafe resource path \"art/" + outside.string()},
        {"passwd", "/etc/passwd", "Refusing unsafe resource path \"art//etc/passwd\""},
        {"linked", "linked.png", "it resolves to " + (outside / "x.png").string() + ", outside the assets"},
        {"throughdir", "linkdir/x.png", "it resolves to " + (outside / "x.png").string() + ", outside the assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atlas);
        WriteAtlas(c.atlas, c.image);
        log->Clear();
        EXPECT_EQ(SpriteAtlas::Load(c.atlas), nullptr);
        EXPECT_EQ(SkeletonAtlas::Load(c.atlas), nullptr);
        EXPECT_TRUE(log->Contains(LogLevel::Error, c.error)) << c.error;
    }
    WriteAtlas("good", "good.png");
    auto good = SpriteAtlas::Load("good");
    ASSERT_NE(good, nullptr);
    EXPECT_NE(good->Find("a"), nullptr);
    EXPECT_NE(SkeletonAtlas::Load("good"), nullptr);

    // A scene file that is a link out of the assets is not found.
    Write(outside / "Evil.json", R"({"name": "Evil", "objects": []})");
    fs::create_symlink(outside / "Evil.json", root / "scenes" / "Evil.json");
    log->Clear();
    EXPECT_EQ(Resources::FindScene("Evil"), "");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "outside the assets"));

    // A video names a resource, never an absolute file.
    NewScene();
    auto& player = engine->CreateObject("Video").AddComponent<VideoPlayer>();
    for (const std::string& file : {(outside / "x.png").string(), std::string("../outside/x.png")}) {
        player.file = file;
        log->Clear();
        EXPECT_FALSE(player.Prepare()) << file;
        EXPECT_TRUE(log->Contains(LogLevel::Error, "Refusing unsafe resource path")) << file;
    }
}

TEST_F(AssetBoundary, AHugeImageIsRefusedFromItsHeaderOncePerScene) {
    const std::vector<uint8_t> huge = PngClaiming(20000, 20000);
    {
        std::ofstream out(root / "art" / "huge.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
    }
    WriteAtlas("huge", "huge.png");
    // From memory and from a file alike: refused before any pixel memory is taken.
    struct Case {
        uint32_t width, height;
        bool refused;
    };
    for (const Case& c : {Case{20000, 20000, true}, Case{8193, 4, true}, Case{4, 8193, true}, Case{8192, 1, false}}) {
        log->Clear();
        const std::vector<uint8_t> bytes = PngClaiming(c.width, c.height);
        Bitmap::DecodePng(bytes.data(), bytes.size(), "claim");
        EXPECT_EQ(log->Contains(LogLevel::Error, "Refusing image claim: its header claims"), c.refused)
            << c.width << "x" << c.height;
    }
    log->Clear();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(SpriteAtlas::Load("huge"), nullptr);
    EXPECT_TRUE(Resources::HasFailed("atlas:huge"));
    Log::FlushRepeats();
    EXPECT_EQ(log->Count("its header claims 20000x20000 pixels (at most 8192 per side)"), 1u)
        << "one attempt, not one per user";
    EXPECT_FALSE(log->Contains("[Log] Repeated"));
    // The next scene tries again.
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(Resources::HasFailed("atlas:huge"));
    log->Clear();
    EXPECT_EQ(SpriteAtlas::Load("huge"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "its header claims 20000x20000"));
}

} // namespace
} // namespace lw::test
