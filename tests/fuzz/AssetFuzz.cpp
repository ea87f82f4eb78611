// Fuzz targets for the asset files: skeletons, atlas descriptions and PNG images.

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/platform/Resources.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonMesh.h"
#include "tests/fuzz/FuzzTarget.h"

namespace lw {

// A skeleton that parses also poses, animates and builds its mesh.
LW_FUZZ_TARGET(skeleton) {
    std::shared_ptr<const SkeletonData> parsed = SkeletonData::ParseText(fuzz::Text(data, size), "fuzz");
    if (!parsed) return 0;
    Skeleton skeleton(parsed);
    SkeletonMesh mesh;
    for (const Animation& animation : parsed->Animations())
        for (float t : {0.0f, 0.37f, 1.5f, 100.0f}) {
            skeleton.SetToSetupPose();
            animation.Apply(skeleton, t);
            skeleton.UpdateWorldTransform();
            skeleton.BuildMesh(mesh);
        }
    skeleton.UpdateWorldTransform();
    skeleton.BuildMesh(mesh);
    return 0;
}

// Both kinds of atlas description, over a small page image.
LW_FUZZ_TARGET(atlas) {
    auto desc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (desc.is_discarded()) return 0;
    static const Bitmap page(64, 32, Color(1, 1, 1, 1));
    if (desc.is_object()) {
        auto sprites = SpriteAtlas::FromJson("fuzz", desc, page);
        if (!sprites) std::abort();
        sprites->Find("a");
    }
    SkeletonAtlas::Parse(desc, "fuzz.png");
    return 0;
}

// Any bytes give an image within the size limit or an empty one.
LW_FUZZ_TARGET(png) {
    Bitmap image = Bitmap::DecodePng(data, size, "fuzz");
    if (!image.Empty() &&
        (image.Width() > Resources::MAX_IMAGE_SIDE || image.Height() > Resources::MAX_IMAGE_SIDE ||
         image.Pixels().size() != static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()) * 4))
        std::abort();
    return 0;
}

} // namespace lw
