#pragma once
// Skeleton: one posed instance of a SkeletonData: bone local transforms and world matrices, slot colours and
// attachments, the skeleton's own position, scale, flip and tint. After posing (animations, code), call
// UpdateWorldTransform, then BuildMesh for the per-attachment vertices, texture coordinates and colours.
// World space here is the skeleton's space: the owning object's local space.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace lw {

class SkeletonAtlas;
struct AtlasRegion;

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    /// World matrix [a b; c d] and translation, valid after UpdateWorldTransform.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    Vec2 LocalToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    Vec2 WorldToLocal(Vec2 p) const;
    /// The bone's world rotation in degrees.
    float WorldRotation() const;
};

struct Slot {
    const SlotData* data = nullptr;
    Color color;
    const AttachmentData* attachment = nullptr;
};

class Skeleton final {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SkeletonAtlas> atlas = nullptr);

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return _data; }
    const SkeletonAtlas* Atlas() const { return _atlas.get(); }

    std::vector<Bone>& Bones() { return _bones; }
    const std::vector<Bone>& Bones() const { return _bones; }
    std::vector<Slot>& Slots() { return _slots; }
    const std::vector<Slot>& Slots() const { return _slots; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    /// Shows the named attachment in a slot ("" hides it); false when the slot has no such attachment.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    Vec2 position;
    float scaleX = 1, scaleY = 1;
    Color color;
    bool FlipX() const { return _flipX; }
    /// Mirrors the skeleton horizontally about its origin.
    void SetFlipX(bool flip) { _flipX = flip; }

    /// Fills mesh with every visible attachment in draw order (mesh is cleared first; its capacity is reused).
    void BuildMesh(SkeletonMesh& mesh) const;

private:
    struct Bound {
        const AtlasRegion* region = nullptr;
        /// Vertex positions in the slot bone's space (unweighted) and texture coordinates in the page.
        std::vector<Vec2> local;
        std::vector<Vec2> uvs;
        /// Weighted vertices: per vertex, (bone, position in that bone's setup space, weight).
        struct Influence {
            int bone;
            Vec2 offset;
            float weight;
        };
        std::vector<std::vector<Influence>> weighted;
    };
    void Bind();

    std::shared_ptr<const SkeletonData> _data;
    std::shared_ptr<const SkeletonAtlas> _atlas;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Bound> _bound;
    bool _flipX = false;
};

} // namespace lw
