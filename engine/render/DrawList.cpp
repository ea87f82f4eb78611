#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace lw {

namespace {
/// Room for n elements with a margin: a frame that draws a little more than any before reallocates once,
/// not at every new record (play stays free of allocations once a level has run a while).
template <class T> void Room(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(n + n / 2);
}
} // namespace

uint32_t PackColor(Color c) {
    float a = Clamp01(c.a);
    auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r * a) | (b(c.g * a) << 8) | (b(c.b * a) << 16) | (b(a) << 24);
}

DrawList::~DrawList() {
    if (gl::Available() && _generation == gl::Generation() && _vao) {
        gl::DeleteVertexArrays(1, &_vao);
        gl::DeleteBuffers(1, &_vbo);
        gl::DeleteBuffers(1, &_ibo);
    }
}

DrawList::DrawList() {
    // Room for a busy level's frame from the start (about 1.5 MB), so play does not allocate as more of a
    // level comes into view; a frame beyond it grows the storage with a margin (Room).
    constexpr size_t VERTICES = 16384, INDICES = 3 * VERTICES, ITEMS = 1024;
    _vertices.reserve(VERTICES);
    _screen.reserve(VERTICES);
    _indices.reserve(INDICES);
    _sortedIndices.reserve(INDICES);
    _hidden.reserve(INDICES / 3);
    _items.reserve(ITEMS);
    _order.reserve(ITEMS);
    _batches.reserve(ITEMS / 4);
    _occluders.reserve(ITEMS);
    _covered.reserve(1024);
}

void DrawList::Begin(Vec3 eye, Vec3 forward, const Shader* replacement, const std::string* replacementTag) {
    _eye = eye;
    _forward = forward;
    _replacement = replacement;
    _replacementTag = replacementTag ? *replacementTag : std::string();
    _culling = false;
    _vertices.clear();
    _indices.clear();
    _items.clear();
    _occluders.clear();
}

bool DrawList::Visible(const Vec3* points, size_t n) const {
    if (!_culling || n == 0) return true;
    // Outcodes in clip space: a side that every point is beyond hides them all.
    unsigned all = 0x3f;
    for (size_t i = 0; i < n; ++i) {
        Vec4 c = _cull.Multiply({points[i].x, points[i].y, points[i].z, 1});
        unsigned code = 0;
        if (c.x < -c.w) code |= 1;
        if (c.x > c.w) code |= 2;
        if (c.y < -c.w) code |= 4;
        if (c.y > c.w) code |= 8;
        if (c.z < -c.w) code |= 16;
        if (c.z > c.w) code |= 32;
        all &= code;
        if (!all) return true;
    }
    return all == 0;
}

bool DrawList::Visible(const Bounds& b) const {
    if (b.empty) return true;
    Vec3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
    return Visible(c, 8);
}

Vertex* DrawList::AddVertices(size_t n) {
    size_t at = _vertices.size();
    Room(_vertices, at + n);
    _vertices.resize(at + n);
    return &_vertices[at];
}

uint32_t* DrawList::AddIndices(size_t n) {
    size_t at = _indices.size();
    Room(_indices, at + n);
    _indices.resize(at + n);
    return &_indices[at];
}

void DrawList::AddQuad(const Vertex (&quad)[4]) {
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
    uint32_t count = IndexCount() - firstIndex;
    const Shader* shader = material.GetShader().get();
    if (count == 0 || !shader || shader->Passes().empty()) return;
    Item item;
    item.material = &material;
    if (_replacement) {
        if (_replacementTag.empty()) {
            item.pass = &_replacement->Passes().front();
        } else {
            item.pass = _replacement->PassWithTag(_replacementTag, shader->Tag(_replacementTag));
            if (!item.pass) return;
        }
    } else {
        item.pass = &shader->Passes().front();
    }
    item.texture = texture;
    item.block = block && !block->Empty() ? block : nullptr;
    item.queue = material.RenderQueue();
    item.sortingLayer = sortingLayer;
    item.sortingOrder = sortingOrder;
    item.depth = Vec3::Dot(worldCenter - _eye, _forward);
    item.firstIndex = firstIndex;
    item.indexCount = count;
    item.sequence = static_cast<uint32_t>(_items.size());
    // A replacement pass draws other colours, which need not be opaque.
    item.opaque = opaque && !_replacement;
    _items.push_back(item);
}

void DrawList::AddOccluder(const Vec3 (&corners)[4]) {
    if (_items.empty()) return;
    Item& it = _items.back();
    if (it.occluderCount == 0) it.firstOccluder = static_cast<uint32_t>(_occluders.size());
    // An item's occluders stay together; one added after another item's is dropped.
    if (it.firstOccluder + it.occluderCount != _occluders.size()) return;
    Occluder o;
    std::copy(std::begin(corners), std::end(corners), o.corners);
    _occluders.push_back(o);
    ++it.occluderCount;
}

void DrawList::Upload(const std::vector<uint32_t>& indices) {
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
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, color)));
    }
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
        std::memcpy(&k, p + i, 8);
        h = (h ^ k) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    value = h;
}

bool DrawList::HashInto(FrameHash& hash) const {
    hash.Add(_vertices.data(), _vertices.size() * sizeof(Vertex));
    hash.Add(_indices.data(), _indices.size() * sizeof(uint32_t));
    bool animated = false;
    for (const Item& it : _items) {
        hash.Add(it.material);
        hash.Add(it.pass);
        hash.Add(it.texture);
        hash.Add(it.block);
        hash.Add(it.sortingLayer);
        hash.Add(it.sortingOrder);
        hash.Add(it.firstIndex);
        hash.Add(it.indexCount);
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
    std::sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) {
        const Item& x = _items[a];
        const Item& y = _items[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.sequence < y.sequence;
    });
    const Mat4 viewProjection = projection * view;
    const int hidden = FindHidden(viewProjection, targetWidth, targetHeight);
    stats.hiddenTriangles += hidden;
    // Re-emit the indices in draw order so that each batch is one contiguous range.
    _sortedIndices.clear();
    Room(_sortedIndices, _indices.size());
    auto& batches = _batches;
    batches.clear();
    for (uint32_t idx : _order) {
        const Item& it = _items[idx];
        uint32_t start = static_cast<uint32_t>(_sortedIndices.size());
        if (hidden && it.firstIndex % 3 == 0 && it.indexCount % 3 == 0) {
            for (uint32_t i = it.firstIndex; i < it.firstIndex + it.indexCount; i += 3)
                if (!_hidden[i / 3]) _sortedIndices.insert(_sortedIndices.end(), &_indices[i], &_indices[i] + 3);
        } else {
            _sortedIndices.insert(_sortedIndices.end(), _indices.begin() + it.firstIndex,
                                  _indices.begin() + it.firstIndex + it.indexCount);
        }
        const uint32_t count = static_cast<uint32_t>(_sortedIndices.size()) - start;
        if (count == 0) continue;
        if (!batches.empty()) {
            const Item& prev = *batches.back().first;
            if (prev.material == it.material && prev.pass == it.pass && prev.texture == it.texture &&
                prev.opaque == it.opaque && !prev.block && !it.block) {
                batches.back().count += count;
                continue;
            }
        }
        batches.push_back({&it, start, count});
    }
    if (batches.empty()) return;
    Upload(_sortedIndices);
    ShaderInputs in;
    in.view = view;
    in.projection = projection;
    in.viewProjection = viewProjection;
    in.targetWidth = targetWidth;
    in.targetHeight = targetHeight;
    for (const Batch& b : batches) {
        in.material = &b.first->material->Properties();
        in.block = b.first->block;
        in.mainTexture = b.first->texture;
        in.opaque = b.first->opaque;
        if (!b.first->material->GetShader()->Bind(*b.first->pass, in)) continue;
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(b.start) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(b.count / 3);
    }
    stats.vertices += static_cast<int>(_vertices.size());
}

int DrawList::FindHidden(const Mat4& viewProjection, float targetWidth, float targetHeight) {
    // A replacement pass draws other colours, and a list without opaque quads hides nothing.
    if (!_hiddenRemoval || _replacement || targetWidth < 1 || targetHeight < 1) return 0;
    if (_occluders.empty() && std::none_of(_items.begin(), _items.end(), [](const Item& it) { return it.opaque; }))
        return 0;
    // Every vertex in target pixels; one behind the eye has none (NaN), so nothing it belongs to counts.
    Room(_screen, _vertices.size());
    _screen.resize(_vertices.size());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (size_t i = 0; i < _vertices.size(); ++i) {
        const Vec3& p = _vertices[i].position;
        const Vec4 c = viewProjection.Multiply({p.x, p.y, p.z, 1});
        _screen[i] = c.w > 1e-6f ? Vec2{(c.x / c.w * 0.5f + 0.5f) * targetWidth, (c.y / c.w * 0.5f + 0.5f) * targetHeight}
                                 : Vec2{nan, nan};
    }
    const int cols = static_cast<int>(std::ceil(targetWidth / HIDDEN_TILE));
    const int rows = static_cast<int>(std::ceil(targetHeight / HIDDEN_TILE));
    const int words = (cols + 63) / 64;
    _covered.assign(static_cast<size_t>(words) * rows, 0);
    Room(_hidden, _indices.size() / 3);
    _hidden.assign(_indices.size() / 3, 0);
    bool anyCovered = false;
    auto coveredWhole = [&](float x0, float y0, float x1, float y1) {
        // The tiles the box touches; a box reaching off the target is not hidden (what is off it costs nothing).
        if (!(x0 >= 0 && y0 >= 0 && x1 <= targetWidth && y1 <= targetHeight)) return false;
        const int tx0 = static_cast<int>(x0) / HIDDEN_TILE, tx1 = std::min(cols - 1, static_cast<int>(x1) / HIDDEN_TILE);
        const int ty0 = static_cast<int>(y0) / HIDDEN_TILE, ty1 = std::min(rows - 1, static_cast<int>(y1) / HIDDEN_TILE);
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx)
                if (!(_covered[static_cast<size_t>(ty) * words + tx / 64] >> (tx % 64) & 1)) return false;
        return true;
    };
    auto cover = [&](const Vec2 (&q)[4]) {
        // A convex quad covers the tiles whose four corners all lie inside it (so does every pixel centre).
        float cross[4];
        for (int e = 0; e < 4; ++e) {
            const Vec2 a = q[e], b = q[(e + 1) % 4], c = q[(e + 2) % 4];
            cross[e] = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        }
        const float sign = cross[0] > 0 ? 1.0f : -1.0f;
        for (float c : cross)
            if (!(c * sign > 0)) return; // folded, degenerate or NaN
        auto inside = [&](float x, float y) {
            for (int e = 0; e < 4; ++e) {
                const Vec2 a = q[e], b = q[(e + 1) % 4];
                if (((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) * sign < 0) return false;
            }
            return true;
        };
        const float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
        const float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
        const int tx0 = std::max(0, static_cast<int>(std::ceil(x0 / HIDDEN_TILE)));
        const int tx1 = std::min(cols, static_cast<int>(std::floor(x1 / HIDDEN_TILE)));
        const int ty0 = std::max(0, static_cast<int>(std::ceil(y0 / HIDDEN_TILE)));
        const int ty1 = std::min(rows, static_cast<int>(std::floor(y1 / HIDDEN_TILE)));
        for (int ty = ty0; ty < ty1; ++ty)
            for (int tx = tx0; tx < tx1; ++tx) {
                const float px = static_cast<float>(tx * HIDDEN_TILE), py = static_cast<float>(ty * HIDDEN_TILE);
                const float T = HIDDEN_TILE;
                if (!inside(px, py) || !inside(px + T, py) || !inside(px, py + T) || !inside(px + T, py + T)) continue;
                _covered[static_cast<size_t>(ty) * words + tx / 64] |= uint64_t{1} << (tx % 64);
                anyCovered = true;
            }
    };
    int hidden = 0;
    // Front to back: an item is tested against what the items drawn after it cover, then adds its own cover.
    for (size_t k = _order.size(); k-- > 0;) {
        const Item& it = _items[_order[k]];
        if (it.firstIndex % 3 != 0 || it.indexCount % 3 != 0 || !it.material->GetShader()->PlacesAsListed()) continue;
        const uint32_t end = it.firstIndex + it.indexCount;
        if (anyCovered)
            for (uint32_t i = it.firstIndex; i < end; i += 3) {
                const Vec2 a = _screen[_indices[i]], b = _screen[_indices[i + 1]], c = _screen[_indices[i + 2]];
                // NaN fails every comparison, so a triangle with a vertex behind the eye is never hidden.
                if (coveredWhole(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                                 std::max({a.y, b.y, c.y}))) {
                    _hidden[i / 3] = 1;
                    ++hidden;
                }
            }
        auto toScreen = [&](const Vec3& p) {
            const Vec4 c = viewProjection.Multiply({p.x, p.y, p.z, 1});
            return c.w > 1e-6f ? Vec2{(c.x / c.w * 0.5f + 0.5f) * targetWidth, (c.y / c.w * 0.5f + 0.5f) * targetHeight}
                               : Vec2{nan, nan};
        };
        for (uint32_t o = it.firstOccluder; o < it.firstOccluder + it.occluderCount; ++o) {
            const Vec3* c = _occluders[o].corners;
            const Vec2 quad[4] = {toScreen(c[0]), toScreen(c[1]), toScreen(c[2]), toScreen(c[3])};
            cover(quad);
        }
        // An opaque item of one quad (two triangles a-b-c and a-c-d, as AddQuad lays them) covers its quad; larger
        // opaque items name what they cover as occluders (their quads one by one would leave the seams open).
        if (!it.opaque || it.indexCount != 6) continue;
        const uint32_t* t = &_indices[it.firstIndex];
        if (t[3] != t[0] || t[4] != t[2]) continue;
        const Vec2 quad[4] = {_screen[t[0]], _screen[t[1]], _screen[t[2]], _screen[t[5]]};
        cover(quad);
    }
    return hidden;
}

void DrawList::DrawFullScreen(const Material& material, const Texture* source, float targetWidth, float targetHeight,
                              RenderStats& stats) {
    const Shader* shader = material.GetShader().get();
    if (!shader || shader->Passes().empty() || !gl::Available()) return;
    _vertices.clear();
    _indices.clear();
    _items.clear();
    Vertex quad[4];
    quad[0].position = {-1, -1, 0};
    quad[0].uv = {0, 0};
    quad[1].position = {1, -1, 0};
    quad[1].uv = {1, 0};
    quad[2].position = {1, 1, 0};
    quad[2].uv = {1, 1};
    quad[3].position = {-1, 1, 0};
    quad[3].uv = {0, 1};
    AddQuad(quad);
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
