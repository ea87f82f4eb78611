#pragma once
// TextureFile: pixels baked ready for upload, so loading needs no image decoder, no flip and no premultiply:
// "LWTX", version, width, height, flags (as 32-bit little-endian words), then one zstd frame of
// width x height x 4 bytes of RGBA8 with premultiplied alpha, bottom row first (the order GL takes them),
// with its checksum.
// Reading is plain file and memory work (no GL, no logging), so it runs on worker threads.

#include <cstdint>
#include <string>
#include <vector>

namespace lw {

struct TexturePixels {
    int width = 0;
    int height = 0;
    /// width x height x 4 bytes, premultiplied, bottom row first.
    std::vector<uint8_t> rgba;
    /// Why reading failed ("" when it did not).
    std::string error;
    bool Ok() const { return error.empty() && width > 0 && height > 0; }
};

class TextureFile final {
public:
    /// The largest side a texture file may have (larger headers are refused before anything is allocated).
    static constexpr int MAX_SIDE = 8192;

    /// Writes pixels given top row first with straight alpha (the baker's images); false on a write error.
    static bool Write(const std::string& path, int width, int height, const uint8_t* straightTopFirst,
                      int compressionLevel = 6);
    static TexturePixels Read(const std::string& path);
    /// Turns straight, top-row-first pixels into the upload order in place: premultiplied, bottom row first.
    static void ToUploadOrder(std::vector<uint8_t>& rgba, int width, int height);
};

} // namespace lw
