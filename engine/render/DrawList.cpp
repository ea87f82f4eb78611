/*
 * Collects the geometry of one camera and turns it into few GL draw calls. Begin empties the list
 * and switches culling off, so SetCullMatrix has to follow it; a renderer then notes IndexCount,
 * appends vertices and indices, and closes the range with AddItem. Draw sorts the items, copies
 * their indices in that order, merges neighbours and uploads. Items hold plain pointers to
 * materials, passes, textures and blocks, which must stay alive until Draw is done. DrawFullScreen
 * uses the same storage and discards what was collected.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace lw {

namespace {
/// Room for n elements with a margin: a frame that draws a little more than any before reallocates once,
/// not at every new record (play stays free of allocations once a level has run a while).
template <class T> void Room(std::vector<T>& v, size_t n) {
    // Asking for 20000 elements beyond the capacity reserves 30000.
    if (v.capacity() < n) v.reserve(n + n / 2);
}
} // namespace

uint32_t PackColor(Color c) {
    float a = Clamp01(c.a);
    auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    // Colour is multiplied by the clamped alpha and then clamped itself; adding 0.5 rounds to the
    // nearest step. Red is the lowest byte, so little-endian memory holds R, G, B, A as Upload
    // declares it. For example (1, 0.5, 0, 0.5) becomes 0x80004080.
    return b(c.r * a) | (b(c.g * a) << 8) | (b(c.b * a) << 16) | (b(a) << 24);
}

DrawList::~DrawList() {
    // The names belong to the context generation that created them; in a later one the same
    // numbers may denote other objects, so they are not deleted then.
    if (gl::Available() && _generation == gl::Generation() && _vao) {
        gl::DeleteVertexArrays(1, &_vao);
        gl::DeleteBuffers(1, &_vbo);
        gl::DeleteBuffers(1, &_ibo);
    }
}

DrawList::DrawList() {
    // Room for a busy level's frame from the start (about 1 MB), so play does not allocate as more of a level
    // comes into view; a frame beyond it grows the storage with a margin (Room).
    constexpr size_t VERTICES = 16384, INDICES = 3 * VERTICES, ITEMS = 1024;
    _vertices.reserve(VERTICES);
    _indices.reserve(INDICES);
    _sortedIndices.reserve(INDICES);
    _items.reserve(ITEMS);
    _order.reserve(ITEMS);
    _batches.reserve(ITEMS / 4);
}

void DrawList::Begin(Vec3 eye, Vec3 forward, const Shader* replacement, const std::string* replacementTag) {
    _eye = eye;
    _forward = forward;
    _replacement = replacement;
    // The tag is copied, so the caller's string may go away; the shader is only borrowed.
    _replacementTag = replacementTag ? *replacementTag : std::string();
    _culling = false;
    // Clearing keeps the capacity, so the next frame reuses the memory.
    _vertices.clear();
    _indices.clear();
    _items.clear();
}

bool DrawList::Visible(const Vec3* points, size_t n) const {
    if (!_culling || n == 0) return true;
    // Outcodes in clip space: a side that every point is beyond hides them all.
    unsigned all = 0x3f;
    for (size_t i = 0; i < n; ++i) {
        // Compared against w without dividing, which keeps the test valid for points behind the
        // eye, where w is negative.
        Vec4 c = _cull.Multiply({points[i].x, points[i].y, points[i].z, 1});
        unsigned code = 0;
        if (c.x < -c.w) code |= 1;
        if (c.x > c.w) code |= 2;
        if (c.y < -c.w) code |= 4;
        if (c.y > c.w) code |= 8;
        if (c.z < -c.w) code |= 16;
        if (c.z > c.w) code |= 32;
        // Keeps only the sides that every point so far is beyond. One point off the left (1) and
        // one off the right (2) leave 0, which counts as visible because the shape may span the
        // view.
        all &= code;
        if (!all) return true;
    }
    return all == 0;
}

bool DrawList::Visible(const Bounds& b) const {
    // Empty bounds give nothing to test, so they count as visible.
    if (b.empty) return true;
    Vec3 c[8];
    // The bits of i choose max or min per axis: i = 5 is max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        c[i] = {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
    return Visible(c, 8);
}

Vertex* DrawList::AddVertices(size_t n) {
    size_t at = _vertices.size();
    Room(_vertices, at + n);
    _vertices.resize(at + n);
    // Valid only until the next call that adds vertices, which may move the storage. New vertices
    // start out white.
    return &_vertices[at];
}

uint32_t* DrawList::AddIndices(size_t n) {
    size_t at = _indices.size();
    Room(_indices, at + n);
    _indices.resize(at + n);
    // Also valid only until the next growth. New entries are 0, so a caller that fills fewer must
    // drop the rest with TrimIndices.
    return &_indices[at];
}

void DrawList::AddQuad(const Vertex (&quad)[4]) {
    // Must be read before AddVertices moves the end. With 8 vertices present the indices become 8,
    // 9, 10, 8, 10, 11.
    uint32_t base = BaseVertex();
    Vertex* v = AddVertices(4);
    std::memcpy(v, quad, sizeof quad);
    uint32_t* i = AddIndices(6);
    i[0] = base;
    i[1] = base + 1;
    i[2] = base + 2;
    i[3] = base;
    i[4] = base + 2;
    i[5] = base + 3;
}

void DrawList::AddItem(const Material& material, const Texture* texture, const ShaderProperties* block,
                       int sortingLayer, int sortingOrder, Vec3 worldCenter, uint32_t firstIndex, bool opaque) {
    // The item takes everything from firstIndex to the end, so it must be added before another
    // renderer appends indices, and firstIndex must not exceed IndexCount.
    uint32_t count = IndexCount() - firstIndex;
    const Shader* shader = material.GetShader().get();
    if (count == 0 || !shader || shader->Passes().empty()) return;
    Item item;
    item.material = &material;
    if (_replacement) {
        if (_replacementTag.empty()) {
            item.pass = &_replacement->Passes().front();
        } else {
            // Looks for the replacement pass whose tag value equals the one of the material's own
            // shader; without a match the item is dropped, and Draw never copies its indices.
            item.pass = _replacement->PassWithTag(_replacementTag, shader->Tag(_replacementTag));
            if (!item.pass) return;
        }
    } else {
        item.pass = &shader->Passes().front();
    }
    item.texture = texture;
    // An empty block is stored as null because Draw does not merge items that carry a block.
    item.block = block && !block->Empty() ? block : nullptr;
    item.queue = material.RenderQueue();
    item.sortingLayer = sortingLayer;
    item.sortingOrder = sortingOrder;
    // Signed distance along the view direction; larger is farther away and is drawn earlier among
    // equal sorting keys.
    item.depth = Vec3::Dot(worldCenter - _eye, _forward);
    item.firstIndex = firstIndex;
    item.indexCount = count;
    // The order of adding, used as the last sorting key.
    item.sequence = static_cast<uint32_t>(_items.size());
    // A replacement pass draws other colours, which need not be opaque.
    item.opaque = opaque && !_replacement;
    _items.push_back(item);
}

void DrawList::Upload(const std::vector<uint32_t>& indices) {
    // Runs on first use and again after a context change. The attribute layout is stored in the
    // vertex array, so it is set up once per generation.
    if (!_vao || _generation != gl::Generation()) {
        gl::GenVertexArrays(1, &_vao);
        gl::GenBuffers(1, &_vbo);
        gl::GenBuffers(1, &_ibo);
        _generation = gl::Generation();
        gl::BindVertexArray(_vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, _vbo);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        gl::EnableVertexAttribArray(0);
        gl::EnableVertexAttribArray(1);
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, position)));
        gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // Normalised, so the bytes 0-255 reach the shader as 0-1.
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
    // The vertex array comes first because the element buffer binding is part of its state.
    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                   GL_STREAM_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STREAM_DRAW);
}

void FrameHash::Add(const void* data, size_t bytes) {
    // Eight bytes at a time with a multiply-xorshift mix: fast enough for every vertex of a frame.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = value;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t k;
        // Copying avoids an unaligned read, as data may start at any address.
        std::memcpy(&k, p + i, 8);
        h = (h ^ k) * 0x9E3779B97F4A7C15ull;
        // Multiplication carries differences only towards the high bits; this folds them back
        // down.
        h ^= h >> 29;
    }
    // The tail goes byte by byte: 12 bytes take one step of eight and four single ones.
    for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    value = h;
}

bool DrawList::HashInto(FrameHash& hash) const {
    hash.Add(_vertices.data(), _vertices.size() * sizeof(Vertex));
    hash.Add(_indices.data(), _indices.size() * sizeof(uint32_t));
    bool animated = false;
    for (const Item& it : _items) {
        // Material, pass, texture and block are hashed as addresses, not by their contents.
        hash.Add(it.material);
        hash.Add(it.pass);
        hash.Add(it.texture);
        hash.Add(it.block);
        hash.Add(it.sortingLayer);
        hash.Add(it.sortingOrder);
        hash.Add(it.firstIndex);
        hash.Add(it.indexCount);
        // A shader that reads the time can change the picture while the hash stays equal, hence
        // the separate result. The loop goes on, since the remaining items must still be hashed.
        if (it.material && it.material->GetShader() && it.material->GetShader()->UsesTime()) animated = true;
    }
    if (_replacement && _replacement->UsesTime()) animated = true;
    return animated;
}

void DrawList::Draw(const Mat4& view, const Mat4& projection, float targetWidth, float targetHeight,
                    RenderStats& stats) {
    if (_items.empty() || !gl::Available()) return;
    Room(_order, _items.size());
    _order.resize(_items.size());
    for (uint32_t i = 0; i < _order.size(); ++i)
        _order[i] = i;
    // Sorts positions and leaves the items in place. std::sort is not stable, so the sequence
    // keeps items with equal keys in the order they were added and the result the same from frame
    // to frame.
    std::sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) {
        const Item& x = _items[a];
        const Item& y = _items[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.sequence < y.sequence;
    });
    // Re-emit the indices in draw order so that each batch is one contiguous range.
    _sortedIndices.clear();
    Room(_sortedIndices, _indices.size());
    auto& batches = _batches;
    batches.clear();
    for (uint32_t idx : _order) {
        const Item& it = _items[idx];
        uint32_t start = static_cast<uint32_t>(_sortedIndices.size());
        _sortedIndices.insert(_sortedIndices.end(), _indices.begin() + it.firstIndex,
                              _indices.begin() + it.firstIndex + it.indexCount);
        if (!batches.empty()) {
            const Item& prev = *batches.back().first;
            // Only the latest batch is a candidate, so merging never changes the drawing order.
            // Its first item stands for the whole batch, so everything handed to Bind per batch
            // must match. Two items of 6 indices with material A and one with B give the ranges
            // (0, 12) and (12, 6).
            if (prev.material == it.material && prev.pass == it.pass && prev.texture == it.texture &&
                prev.opaque == it.opaque && !prev.block && !it.block) {
                batches.back().count += it.indexCount;
                continue;
            }
        }
        // The pointer into _items holds because no item is added during Draw.
        batches.push_back({&it, start, it.indexCount});
    }
    Upload(_sortedIndices);
    ShaderInputs in;
    in.view = view;
    in.projection = projection;
    // The view is applied first, then the projection.
    in.viewProjection = projection * view;
    in.targetWidth = targetWidth;
    in.targetHeight = targetHeight;
    for (const Batch& b : batches) {
        in.material = &b.first->material->Properties();
        in.block = b.first->block;
        in.mainTexture = b.first->texture;
        in.opaque = b.first->opaque;
        // A batch whose shader does not bind is skipped and not counted.
        if (!b.first->material->GetShader()->Bind(*b.first->pass, in)) continue;
        // The last argument is a byte offset into the element buffer: start 12 means byte 48.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(b.start) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(b.count / 3);
    }
    // Counts all uploaded vertices, including those that no item refers to.
    stats.vertices += static_cast<int>(_vertices.size());
}

void DrawList::DrawFullScreen(const Material& material, const Texture* source, float targetWidth, float targetHeight,
                              RenderStats& stats) {
    const Shader* shader = material.GetShader().get();
    if (!shader || shader->Passes().empty() || !gl::Available()) return;
    _vertices.clear();
    _indices.clear();
    _items.clear();
    Vertex quad[4];
    // The corners span -1 to 1, the full clip space, with uv (0, 0) at the bottom left.
    quad[0].position = {-1, -1, 0};
    quad[0].uv = {0, 0};
    quad[1].position = {1, -1, 0};
    quad[1].uv = {1, 0};
    quad[2].position = {1, 1, 0};
    quad[2].uv = {1, 1};
    quad[3].position = {-1, 1, 0};
    quad[3].uv = {0, 1};
    AddQuad(quad);
    // A single quad needs no sorting, so its indices are uploaded as they are.
    Upload(_indices);
    ShaderInputs in;
    in.material = &material.Properties();
    in.mainTexture = source;
    in.targetWidth = targetWidth;
    in.targetHeight = targetHeight;
    if (!shader->Bind(shader->Passes().front(), in)) return;
    gl::DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += 2;
}

} // namespace lw
