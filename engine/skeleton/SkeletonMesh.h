#pragma once
// SkeletonMesh: the drawable result of a posed skeleton, built on the CPU: vertex positions in the skeleton's
// space (the owning object's local space), texture coordinates in the atlas page (v up: 0 is the page's
// bottom row, as GL samples), vertex colours, and triangles, one part per visible attachment in draw order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

struct AttachmentData;

struct SkeletonMesh {
    struct Part {
        int slot = 0;
        /// The attachment drawn (its name, region and kind); owned by the skeleton's data.
        const AttachmentData* attachment = nullptr;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
    };

    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    std::vector<Part> parts;
    /// Full path of the atlas page image the uvs refer to ("" when no atlas is bound: uvs are then 0..1 within
    /// each attachment's region).
    std::string texture;
    /// True when the skeleton is mirrored an odd number of times, so triangles wind the other way.
    bool mirrored = false;

    void Clear() {
        positions.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        parts.clear();
    }
};

} // namespace lw
