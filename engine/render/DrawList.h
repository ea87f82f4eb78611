#pragma once
// DrawList: what one camera draws in one frame. Renderers append world-space vertices, indices and an item
// (material, texture, property block, sorting keys); the list sorts the items (queue, sorting layer, order
// in layer, then back to front), merges neighbours with the same material, texture and no property block
// into one draw call, uploads everything in one buffer and draws.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace lw {

class Material;
class Texture;

/// Vertex of every batch: world position, texture coordinate, premultiplied RGBA8 colour.
struct Vertex {
    Vec3 position;
    Vec2 uv;
    uint32_t color = 0xffffffffu;
};

/// A colour as premultiplied RGBA8 (the vertex colour format).
uint32_t PackColor(Color c);

/// Draw counters of a frame (or of one camera).
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;
    int cameras = 0;
    /// Binds of a different render target (the window counts as one).
    int targetSwitches = 0;
};

/// A running 64-bit hash of what a frame would draw.
struct FrameHash {
    uint64_t value = 1469598103934665603ull;
    void Add(const void* data, size_t bytes);
    template <class T> void Add(const T& v) { Add(&v, sizeof v); }
};

class DrawList final {
public:
    struct Item {
        const Material* material = nullptr;
        const Shader::Pass* pass = nullptr;
        const Texture* texture = nullptr;
        const ShaderProperties* block = nullptr;
        int queue = 3000;
        int sortingLayer = 0;
        int sortingOrder = 0;
        float depth = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        uint32_t sequence = 0;
        /// Covers only opaque texels (see ShaderInputs::opaque).
        bool opaque = false;
    };

    /// Starts a new frame for a camera at eye looking along forward; with a replacement shader every item
    /// takes the replacement's sub-shader whose tag matches its own shader's (items without one are dropped).
    void Begin(Vec3 eye, Vec3 forward, const Shader* replacement = nullptr,
               const std::string* replacementTag = nullptr);

    /// Enables culling against a view-projection matrix (until the next Begin).
    void SetCullMatrix(const Mat4& viewProjection) {
        _cull = viewProjection;
        _culling = true;
    }
    /// False when all points lie outside one side of the view (nothing of them can show).
    bool Visible(const Vec3* points, size_t n) const;
    bool Visible(const Bounds& worldBounds) const;

    /// Index of the next vertex to be added.
    uint32_t BaseVertex() const { return static_cast<uint32_t>(_vertices.size()); }
    /// Room for n vertices, to be filled by the caller.
    Vertex* AddVertices(size_t n);
    /// Room for n indices (absolute vertex indices), to be filled by the caller.
    uint32_t* AddIndices(size_t n);
    /// Drops indices from count on (a renderer that reserved too many).
    void TrimIndices(uint32_t count) {
        if (count < _indices.size()) _indices.resize(count);
    }
    uint32_t IndexCount() const { return static_cast<uint32_t>(_indices.size()); }
    /// Appends a quad of four vertices (0-1-2, 0-2-3).
    void AddQuad(const Vertex (&quad)[4]);
    /// Records an item covering indices [firstIndex, IndexCount()).
    void AddItem(const Material& material, const Texture* texture, const ShaderProperties* block, int sortingLayer,
                 int sortingOrder, Vec3 worldCenter, uint32_t firstIndex, bool opaque = false);

    /// Sorts, batches and draws with the camera's matrices into the bound target.
    void Draw(const Mat4& view, const Mat4& projection, float targetWidth, float targetHeight, RenderStats& stats);
    size_t ItemCount() const { return _items.size(); }
    /// Adds everything collected since Begin to the hash; true when an item's shader animates by itself.
    bool HashInto(FrameHash& hash) const;

    /// Draws a full-target quad with the material (blits).
    void DrawFullScreen(const Material& material, const Texture* source, float targetWidth, float targetHeight,
                        RenderStats& stats);

    DrawList();
    ~DrawList();

private:
    void Upload(const std::vector<uint32_t>& indices);

    Mat4 _cull;
    bool _culling = false;
    Vec3 _eye;
    Vec3 _forward{0, 0, 1};
    const Shader* _replacement = nullptr;
    std::string _replacementTag;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<uint32_t> _sortedIndices;
    std::vector<Item> _items;
    std::vector<uint32_t> _order;
    struct Batch {
        const Item* first;
        uint32_t start, count;
    };
    std::vector<Batch> _batches;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    uint64_t _generation = 0;
};

} // namespace lw
