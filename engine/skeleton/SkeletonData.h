#pragma once
// SkeletonData: the shared, read-only description of a skeleton loaded from our JSON format (see
// docs/skeleton-format.md): bones with parents and setup pose, slots in draw order, attachments (atlas regions
// or meshes), event definitions and animations. Many Skeleton instances share one SkeletonData.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"

namespace lw {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float length = 0;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;
    /// The attachment shown in the setup pose ("" for none).
    std::string attachment;
};

enum class AttachmentType { Region, Mesh };

struct AttachmentData {
    std::string name;
    AttachmentType type = AttachmentType::Region;
    int index = 0;
    int slot = 0;
    /// The atlas region drawn (defaults to the attachment's name).
    std::string region;
    /// Placement in the slot bone's space (regions and meshes fitted to their region).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    /// Size in world units and pivot (0..1, bottom-left origin) used when no atlas supplies them.
    float width = 1, height = 1;
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    // Meshes: per-vertex region coordinates (0..1, bottom-left origin), optional positions in the slot bone's
    // space (absent: placed on the region at their coordinates), optional bone weights, and triangles.
    std::vector<Vec2> uvs;
    std::vector<Vec2> vertices;
    std::vector<std::vector<std::pair<int, float>>> weights;
    std::vector<uint32_t> triangles;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData final {
public:
    /// The skeleton at a resource path ("skeletons/creature" -> skeletons/creature.json), cached; null with a
    /// logged error when missing or malformed.
    static std::shared_ptr<const SkeletonData> Load(std::string_view resourcePath);
    /// Parses skeleton JSON text; null with a logged error (naming the problem) when it is malformed.
    static std::shared_ptr<SkeletonData> ParseText(std::string_view text, std::string name);
    static std::shared_ptr<SkeletonData> Parse(const nlohmann::json& json, std::string name);

    const std::string& Name() const { return _name; }
    /// The art atlas its regions come from ("" for none).
    const std::string& AtlasName() const { return _atlas; }

    const std::vector<BoneData>& Bones() const { return _bones; }
    const std::vector<SlotData>& Slots() const { return _slots; }
    const std::vector<AttachmentData>& Attachments() const { return _attachments; }
    const std::vector<EventData>& Events() const { return _events; }
    const std::vector<Animation>& Animations() const { return _animations; }

    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    const EventData* FindEvent(std::string_view name) const;
    /// The first animation whose name equals name exactly, or null.
    const Animation* FindAnimation(std::string_view name) const;
    /// Duration in seconds of the animation named exactly name; 0 when there is none.
    float AnimationDuration(std::string_view name) const;
    /// The attachment called name in a slot, or null.
    const AttachmentData* FindAttachment(int slot, std::string_view name) const;

private:
    bool ParseInto(const nlohmann::json& json, std::string& error);
    bool ParseAnimation(const std::string& name, const nlohmann::json& json, Animation& out, std::string& error);
    int BoneIndex(const std::string& name) const;
    int SlotIndex(const std::string& name) const;

    std::string _name;
    std::string _atlas;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<AttachmentData> _attachments;
    std::vector<EventData> _events;
    std::vector<Animation> _animations;
    /// Per slot index: (attachment name, attachment index), searched without building keys.
    std::vector<std::vector<std::pair<std::string, int>>> _slotAttachments;
};

} // namespace lw
