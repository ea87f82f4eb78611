/*
 * Turns a hierarchy of posed bones into drawable triangles. The constructor takes the setup pose,
 * computes the world matrices, then binds each attachment's vertices once into bone space. From
 * then on callers change bone and slot values, UpdateWorldTransform folds the local values into
 * matrices from parent to child, and BuildMesh carries the bound vertices through those matrices.
 * BuildMesh reads the matrices as they stand, so a changed bone shows only after
 * UpdateWorldTransform has run.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/skeleton/SkeletonAtlas.h"

namespace lw {

Vec2 Bone::WorldToLocal(Vec2 p) const {
    float det = a * d - b * c;
    // A bone scaled to zero on an axis has no inverse; the answer is then (0, 0) instead of a
    // division by zero.
    if (std::fabs(det) < 1e-12f) return {};
    float x = p.x - worldX, y = p.y - worldY;
    return {(d * x - b * y) / det, (a * y - c * x) / det};
}

float Bone::WorldRotation() const {
    // Takes the direction of the bone's transformed x axis, so mirroring shows up in it: an
    // unrotated root bone of a flipped skeleton has a = -1, c = 0 and reports 180.
    return std::atan2(c, a) * RAD2DEG;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SkeletonAtlas> atlas)
    : _data(std::move(data)), _atlas(std::move(atlas)) {
    for (auto& b : _data->Bones())
        _bones.push_back({&b});
    for (auto& s : _data->Slots())
        _slots.push_back({&s});
    // Bind turns weighted vertices into bone space through the world matrices, so these must hold
    // the setup pose first. Position, scale and flip still have their defaults here and leave no
    // trace in the bound offsets.
    SetToSetupPose();
    UpdateWorldTransform();
    Bind();
}

// Appends to the vectors of each Bound without clearing them, so it must run once per skeleton.
void Skeleton::Bind() {
    _bound.resize(_data->Attachments().size());
    for (const AttachmentData& att : _data->Attachments()) {
        Bound& out = _bound[static_cast<size_t>(att.index)];
        out.region = _atlas ? _atlas->FindRegion(att.region) : nullptr;
        float w = att.width, h = att.height;
        Vec2 pivot = att.pivot;
        // A region found in the atlas overrides the size and pivot in the data: 200 pixels at 100
        // per unit give a width of 2.
        if (out.region) {
            w = static_cast<float>(out.region->width) / out.region->pixelsPerUnit;
            h = static_cast<float>(out.region->height) / out.region->pixelsPerUnit;
            pivot = out.region->pivot;
        }
        float cs = std::cos(att.rotation * DEG2RAD), sn = std::sin(att.rotation * DEG2RAD);
        auto onRegion = [&](Vec2 uv) {
            // Measured from the pivot, then scaled, rotated and moved, in that order. With width
            // 2, pivot 0.5 and scale 1, the right edge (uv.x = 1) lands at x = 1 before rotation.
            Vec2 p{(uv.x - pivot.x) * w * att.scaleX, (uv.y - pivot.y) * h * att.scaleY};
            return Vec2{cs * p.x - sn * p.y + att.x, sn * p.x + cs * p.y + att.y};
        };
        auto texture = [&](Vec2 uv) { return out.region ? _atlas->RegionUv(*out.region, uv) : uv; };
        const std::vector<Vec2> quad = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const std::vector<Vec2>& uvs = att.type == AttachmentType::Region ? quad : att.uvs;
        for (size_t i = 0; i < uvs.size(); ++i) {
            // A mesh without vertices of its own is laid over the region rectangle by its texture
            // coordinates, as a region's corners are.
            out.local.push_back(att.type == AttachmentType::Mesh && !att.vertices.empty() ? att.vertices[i]
                                                                                          : onRegion(uvs[i]));
            out.uvs.push_back(texture(uvs[i]));
        }
        if (att.type == AttachmentType::Mesh && !att.weights.empty()) {
            // Weighted vertices keep their setup place in each bone's space, so they follow every bone.
            const Bone& slotBone = _bones[static_cast<size_t>(_data->Slots()[static_cast<size_t>(att.slot)].bone)];
            // BuildMesh reads one influence list per vertex, so weights needs as many entries as
            // uvs.
            for (size_t i = 0; i < att.weights.size(); ++i) {
                Vec2 world = slotBone.LocalToWorld(out.local[i]);
                std::vector<Bound::Influence> inf;
                for (auto [bone, weight] : att.weights[i])
                    inf.push_back({bone, _bones[static_cast<size_t>(bone)].WorldToLocal(world), weight});
                out.weighted.push_back(std::move(inf));
            }
        }
    }
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (auto& b : _bones)
        if (b.data->name == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (auto& s : _slots)
        if (s.data->name == name) return &s;
    return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = FindSlot(slot);
    if (!s) return false;
    if (attachment.empty()) {
        s->attachment = nullptr;
        return true;
    }
    const AttachmentData* a = _data->FindAttachment(s->data->index, attachment);
    // An unknown name leaves the slot showing what it showed before.
    if (!a) return false;
    s->attachment = a;
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : _bones) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : _slots) {
        s.color = s.data->color;
        s.attachment = s.data->attachment.empty() ? nullptr : _data->FindAttachment(s.data->index, s.data->attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Scale, flip and position act as the parent matrix of every bone without a parent, so
    // changing them also needs a new UpdateWorldTransform.
    float rootScaleX = scaleX * (_flipX ? -1.0f : 1.0f);
    for (Bone& bone : _bones) {
        float pa = rootScaleX, pb = 0, pc = 0, pd = scaleY, px = position.x, py = position.y;
        if (bone.data->parent >= 0) {
            // Parents come before their children, so the parent's world matrix is already current.
            const Bone& p = _bones[static_cast<size_t>(bone.data->parent)];
            pa = p.a, pb = p.b, pc = p.c, pd = p.d, px = p.worldX, py = p.worldY;
        }
        float cs = std::cos(bone.rotation * DEG2RAD), sn = std::sin(bone.rotation * DEG2RAD);
        float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        // Parent matrix times local matrix; the bone's own offset goes through the parent's matrix
        // alone. Under a parent turned by 90 degrees (a = 0, b = -1, c = 1, d = 0), a child at x =
        // 2, y = 0 sits 2 above the parent's origin.
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
        bone.worldX = pa * bone.x + pb * bone.y + px;
        bone.worldY = pc * bone.x + pd * bone.y + py;
    }
}

static const std::string EMPTY_PATH;

void Skeleton::BuildMesh(SkeletonMesh& mesh) const {
    mesh.Clear();
    // Assign only on change: the path stays the same frame after frame.
    if (const std::string& path = _atlas ? _atlas->ImagePath() : EMPTY_PATH; mesh.texture != path) mesh.texture = path;
    // Two reversals cancel out: a negative scaleX together with the flip is not mirrored. Negative
    // scales on single bones are not counted here.
    mesh.mirrored = (scaleX * (_flipX ? -1.0f : 1.0f) * scaleY) < 0;
    for (const Slot& slot : _slots) {
        const AttachmentData* att = slot.attachment;
        if (!att) continue;
        Color tint = color * slot.color * att->color;
        // A fully transparent slot adds neither vertices nor a part, so the number of parts can
        // change from frame to frame.
        if (tint.a <= 0) continue;
        const Bound& bound = _bound[static_cast<size_t>(att->index)];
        const Bone& bone = _bones[static_cast<size_t>(slot.data->bone)];
        SkeletonMesh::Part part;
        part.slot = slot.data->index;
        part.attachment = att;
        part.firstVertex = static_cast<uint32_t>(mesh.positions.size());
        part.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        for (size_t i = 0; i < bound.local.size(); ++i) {
            Vec2 p;
            // Blends the places each bone would give the vertex. The weights are used as they are,
            // without normalising: places x = 0 and x = 4 with weights 0.25 and 0.75 give x = 3.
            if (!bound.weighted.empty()) {
                for (const auto& inf : bound.weighted[i])
                    p += _bones[static_cast<size_t>(inf.bone)].LocalToWorld(inf.offset) * inf.weight;
            } else {
                p = bone.LocalToWorld(bound.local[i]);
            }
            mesh.positions.push_back(p);
            mesh.uvs.push_back(bound.uvs[i]);
            mesh.colors.push_back(tint);
        }
        if (att->type == AttachmentType::Region) {
            // Two triangles over the corners in Bind's order: bottom-left, bottom-right,
            // top-right, top-left. Indices count from the start of the whole mesh, hence the added
            // firstVertex.
            for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
                mesh.indices.push_back(part.firstVertex + i);
        } else {
            for (uint32_t i : att->triangles)
                mesh.indices.push_back(part.firstVertex + i);
        }
        part.vertexCount = static_cast<uint32_t>(mesh.positions.size()) - part.firstVertex;
        part.indexCount = static_cast<uint32_t>(mesh.indices.size()) - part.firstIndex;
        mesh.parts.push_back(part);
    }
}

} // namespace lw
