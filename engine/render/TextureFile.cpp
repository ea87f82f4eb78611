/*
 * Packs pixels into a compressed texture file and reads them back. Write copies the caller's
 * pixels, runs ToUploadOrder on the copy, compresses it behind a 20-byte header and renames the
 * finished file into place. Read checks the header, then the stored frame size, then the
 * decompressed result, and stops at the first mismatch with a reason in error.
 */
#include "engine/render/TextureFile.h"

#include <zstd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace lw {

namespace {

constexpr char MAGIC[4] = {'L', 'W', 'T', 'X'};
constexpr uint32_t VERSION = 1;
constexpr uint32_t FLAG_PREMULTIPLIED = 1;
constexpr uint32_t FLAG_BOTTOM_FIRST = 2;
constexpr size_t HEADER_BYTES = 20;

// Shifting the bytes out one by one gives the same order on any host: 1024 is stored as 0, 4, 0,
// 0.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
    // The casts come first because a uint8_t would be promoted to signed int, and a high byte of
    // 128 or more shifted by 24 would reach its sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

void TextureFile::ToUploadOrder(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Half the height is enough, as each step swaps two rows: with height 5, rows 0 and 4, then 1
    // and 3 trade places and row 2 stays.
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = &rgba[static_cast<size_t>(r) * row];
        uint8_t* b = &rgba[static_cast<size_t>(height - 1 - r) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        rgba[i] = static_cast<uint8_t>((rgba[i] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
}

bool TextureFile::Write(const std::string& path, int width, int height, const uint8_t* straightTopFirst,
                        int compressionLevel) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE || !straightTopFirst) return false;
    std::vector<uint8_t> pixels(straightTopFirst, straightTopFirst + static_cast<size_t>(width) * height * 4);
    ToUploadOrder(pixels, width, height);
    // ZSTD_compressBound is the worst case, so even pixels that do not compress fit.
    std::vector<uint8_t> out(HEADER_BYTES + ZSTD_compressBound(pixels.size()));
    std::memcpy(out.data(), MAGIC, 4);
    PutU32(&out[4], VERSION);
    PutU32(&out[8], static_cast<uint32_t>(width));
    PutU32(&out[12], static_cast<uint32_t>(height));
    PutU32(&out[16], FLAG_PREMULTIPLIED | FLAG_BOTTOM_FIRST);
    // With a checksum, damaged pixel data is found when read rather than drawn.
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> cctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!cctx) return false;
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, compressionLevel);
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1);
    size_t packed = ZSTD_compress2(cctx.get(), out.data() + HEADER_BYTES, out.size() - HEADER_BYTES, pixels.data(),
                                   pixels.size());
    if (ZSTD_isError(packed)) return false;
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string temp = path + ".part";
    {
        // The inner scope closes the file before the rename below.
        File f(std::fopen(temp.c_str(), "wb"));
        if (!f) return false;
        if (std::fwrite(out.data(), 1, HEADER_BYTES + packed, f.get()) != HEADER_BYTES + packed) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

TexturePixels TextureFile::Read(const std::string& path) {
    TexturePixels out;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        out.error = "cannot open";
        return out;
    }
    uint8_t header[HEADER_BYTES];
    if (std::fread(header, 1, HEADER_BYTES, f.get()) != HEADER_BYTES || std::memcmp(header, MAGIC, 4) != 0) {
        out.error = "not a texture file";
        return out;
    }
    const uint32_t version = GetU32(&header[4]), w = GetU32(&header[8]), h = GetU32(&header[12]),
                   flags = GetU32(&header[16]);
    // The flags must match exactly, since TexturePixels has no field to tell a caller about
    // another layout.
    if (version != VERSION || flags != (FLAG_PREMULTIPLIED | FLAG_BOTTOM_FIRST)) {
        out.error = "unknown texture file version";
        return out;
    }
    // Compared as unsigned, before the casts to int, so a value such as 0xFFFFFFFF is refused
    // instead of turning into -1.
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(MAX_SIDE) || h > static_cast<uint32_t>(MAX_SIDE)) {
        out.error = "texture size out of range";
        return out;
    }
    std::fseek(f.get(), 0, SEEK_END);
    const long end = std::ftell(f.get());
    // A failed ftell returns -1 and ends up here as well.
    if (end < static_cast<long>(HEADER_BYTES)) {
        out.error = "truncated";
        return out;
    }
    std::vector<uint8_t> packed(static_cast<size_t>(end) - HEADER_BYTES);
    std::fseek(f.get(), static_cast<long>(HEADER_BYTES), SEEK_SET);
    if (std::fread(packed.data(), 1, packed.size(), f.get()) != packed.size()) {
        out.error = "truncated";
        return out;
    }
    const size_t raw = static_cast<size_t>(w) * h * 4;
    const unsigned long long content = ZSTD_getFrameContentSize(packed.data(), packed.size());
    // zstd reports an unknown size or a bad frame as values near the top of the 64-bit range, so
    // they fail this test too; raw is at most 8192 * 8192 * 4 = 268435456. The output is allocated
    // once this has passed.
    if (content != raw) {
        out.error = "pixel data does not match the size";
        return out;
    }
    out.rgba.resize(raw);
    const size_t got = ZSTD_decompress(out.rgba.data(), raw, packed.data(), packed.size());
    // A checksum mismatch comes back as a zstd error. The buffer is emptied so that a failed read
    // returns no pixels.
    if (ZSTD_isError(got) || got != raw) {
        out.rgba.clear();
        out.error = "damaged pixel data";
        return out;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return out;
}

} // namespace lw
