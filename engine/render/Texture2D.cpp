/*
 * Turns RGBA8 pixels into GL textures. Create, LoadPng and Update lead to Upload, which flips and
 * premultiplies the rows into _scratch and passes them to Store to create or refill the GL
 * texture; FromUploadOrder goes straight to Store because its pixels are already in that form.
 * Without GL, just the size and the upload count are recorded. The one-pixel defaults are cached
 * and rebuilt when the GL generation changes.
 */
#include "engine/render/Texture2D.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace lw {

std::shared_ptr<Texture2D> Texture2D::Create(const Bitmap& image, bool premultiplied) {
    auto t = std::make_shared<Texture2D>();
    t->Update(image, premultiplied);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    return Create(Bitmap(width, height, Color::Clear()), true);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path, bool premultiplied) {
    Bitmap img = Bitmap::LoadPng(path);
    if (img.Empty()) return nullptr;
    auto t = Create(img, premultiplied);
    t->SetName(path);
    return t;
}

void Texture2D::Update(const Bitmap& image, bool premultiplied) {
    Update(image.Pixels().data(), image.Width(), image.Height(), premultiplied);
}

void Texture2D::Update(const uint8_t* rgba, int width, int height, bool premultiplied) {
    // Bad input leaves the current pixels and size as they are and does not count as an upload.
    if (width <= 0 || height <= 0 || !rgba) return;
    Upload(rgba, 0, 0, width, height, premultiplied, true);
}

void Texture2D::UpdateRegion(int x, int y, const Bitmap& image, bool premultiplied) {
    if (image.Empty() || x < 0 || y < 0 || x + image.Width() > _width || y + image.Height() > _height) {
        Log::Error("[Texture2D::UpdateRegion] Region outside the texture");
        return;
    }
    Upload(image.Pixels().data(), x, y, image.Width(), image.Height(), premultiplied, false);
}

void Texture2D::Upload(const uint8_t* rgba, int x, int y, int width, int height, bool premultiplied, bool whole) {
    ++_uploads;
    if (!gl::Available()) {
        // Without a context the texture still knows its size (layout and tests work headless without GL).
        if (whole) {
            _width = width;
            _height = height;
        }
        return;
    }
    // GL's row 0 is the bottom row; flip (and premultiply) into the scratch copy.
    size_t row = static_cast<size_t>(width) * 4;
    _scratch.resize(row * height);
    for (int r = 0; r < height; ++r) {
        // Source row r lands in row height - 1 - r: with height 3, row 0 goes to row 2 and row 2
        // to row 0.
        uint8_t* dst = &_scratch[(height - 1 - r) * row];
        std::memcpy(dst, rgba + r * row, row);
        if (!premultiplied)
            for (size_t i = 0; i < row; i += 4) {
                unsigned a = dst[i + 3];
                // Adding 127 before dividing rounds to nearest: 200 at alpha 128 gives 25727 / 255
                // = 100. Alpha 255 leaves the colour unchanged and alpha 0 makes it 0.
                dst[i] = static_cast<uint8_t>((dst[i] * a + 127) / 255);
                dst[i + 1] = static_cast<uint8_t>((dst[i + 1] * a + 127) / 255);
                dst[i + 2] = static_cast<uint8_t>((dst[i + 2] * a + 127) / 255);
            }
    }
    // y counts from the top but GL from the bottom: in a texture 64 high, a region 16 high at y 10
    // starts at GL row 64 - 10 - 16 = 38.
    Store(_scratch.data(), x, whole ? 0 : _height - y - height, width, height, whole);
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    if (++_uploadCount == 1) std::vector<uint8_t>().swap(_scratch);
}

void Texture2D::Store(const uint8_t* uploadOrder, int x, int glY, int width, int height, bool whole) {
    bool fresh = Handle() == 0;
    if (fresh) {
        _handle = 0;
        gl::GenTextures(1, &_handle);
        _generation = gl::Generation();
    }
    gl::BindTexture(GL_TEXTURE_2D, _handle);
    // Rows are tightly packed. An alignment of 8 left by other code would make GL skip 4 bytes
    // after each row of odd width.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The sizes must be compared before _width and _height are overwritten. An unchanged size
    // refills the existing storage; a new handle or size needs TexImage2D to allocate it.
    if (whole && (fresh || width != _width || height != _height)) {
        _width = width;
        _height = height;
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploadOrder);
        ApplySampling();
    } else {
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, glY, width, height, GL_RGBA, GL_UNSIGNED_BYTE, uploadOrder);
    }
}

std::shared_ptr<Texture2D> Texture2D::FromUploadOrder(int width, int height, const uint8_t* rgba) {
    auto t = std::make_shared<Texture2D>();
    if (width <= 0 || height <= 0 || !rgba) return t;
    ++_uploads;
    if (!gl::Available()) {
        t->_width = width;
        t->_height = height;
        return t;
    }
    t->Store(rgba, 0, 0, width, height, true);
    // Counts as the first upload, so a later Update keeps its scratch buffer instead of freeing
    // it.
    t->_uploadCount = 1;
    return t;
}

namespace {
std::shared_ptr<Texture2D> Solid(std::shared_ptr<Texture2D>& slot, uint64_t& gen, Color c, const char* name) {
    if (!slot || gen != gl::Generation()) {
        slot = Texture2D::Create(Bitmap(1, 1, c));
        slot->SetName(name);
        gen = gl::Generation();
    }
    return slot;
}
} // namespace

std::shared_ptr<Texture2D> Texture2D::White() {
    static std::shared_ptr<Texture2D> t;
    static uint64_t gen = 0;
    return Solid(t, gen, Color::White(), "white");
}
std::shared_ptr<Texture2D> Texture2D::Black() {
    static std::shared_ptr<Texture2D> t;
    static uint64_t gen = 0;
    return Solid(t, gen, Color::Black(), "black");
}
std::shared_ptr<Texture2D> Texture2D::Gray() {
    static std::shared_ptr<Texture2D> t;
    static uint64_t gen = 0;
    return Solid(t, gen, Color(0.5f, 0.5f, 0.5f, 1), "gray");
}
std::shared_ptr<Texture2D> Texture2D::Default(const std::string& name) {
    if (name == "black") return Black();
    if (name == "gray" || name == "grey") return Gray();
    return White();
}

} // namespace lw
