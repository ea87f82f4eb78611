/*
 * Applies the depth-layer rules to scene objects. The three layer markers walk their transforms'
 * children and pass each object to SortInto, which names the sorting layer; they then add or
 * remove components as their layer requires. BackgroundElement works apart from that walk: it
 * turns a depth share and the level's settings into a position, tint and order within the layer.
 * The edits can be repeated, since components are added only where they are lacking.
 */
#include "game/world/SceneryLayers.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/LevelConstants.h"
#include "game/gameplay/LevelSettings.h"
#include "game/world/BackgroundPlacement.h"

namespace lw {

LW_REGISTER_COMPONENT(BackgroundElement);
LW_REGISTER_COMPONENT(BackgroundLayer);
LW_REGISTER_COMPONENT(MidgroundLayer);
LW_REGISTER_COMPONENT(ForegroundLayer);

void BackgroundElement::UpdateEditor(float amount, const LevelSettings* settings) {
    if (!settings) settings = Engine::Get().FindObjectOfType<LevelSettings>();
    if (!settings) return;
    const BackgroundPlacement place = PlaceBackgroundElement(amount, settings->zMin, settings->zMax, settings->fogColor,
                                                             settings->colorStartPercentage);
    // Only z changes; x and y stay where the piece was put.
    Transform& t = GetTransform();
    Vec3 p = t.Position();
    p.z = place.z;
    t.SetPosition(p);
    Color tint = place.tint;
    // The tint colours the sprite but must not make it see-through, so its alpha is forced to
    // full.
    tint.a = 1;
    if (auto* sprite = GetComponent<SpriteRenderer>()) {
        sprite->color = tint;
        sprite->sortingOrder = place.sortingOrder;
    } else if (auto* mesh = GetComponent<MeshRenderer>()) {
        // A mesh takes the sorting order only; its colour is left alone.
        mesh->sortingOrder = place.sortingOrder;
    } else {
        // A group of pieces: the order goes to the group, the tint to each direct child's sprite.
        for (Transform* child : t.Children())
            if (auto* sprite = child->GetObject().GetComponent<SpriteRenderer>()) {
                sprite->color = tint;
                sprite->sortingOrder = place.sortingOrder;
            }
    }
}

namespace {
// An object may carry a sprite, particles, both or neither; each one found is sorted.
void SortInto(Object& o, const char* sortingLayer) {
    if (auto* sprite = o.GetComponent<SpriteRenderer>()) sprite->SetSortingLayerName(sortingLayer);
    if (auto* particles = o.GetComponent<ParticleSystem>()) particles->SetSortingLayerName(sortingLayer);
}

// Depth first, parents before children; the root itself is not passed to fn.
template <class Fn> void VisitDescendants(Transform& t, bool skipIgnored, Fn&& fn) {
    for (Transform* child : t.Children()) {
        Object& o = child->GetObject();
        // Skipping comes before the recursion, so an ignored object shields its whole subtree.
        if (skipIgnored && o.CompareTag(LevelConstants::TagIgnoreLayer)) continue;
        fn(o);
        VisitDescendants(*child, skipIgnored, fn);
    }
}
} // namespace

void BackgroundLayer::EditorUpdate() {
    // Direct children only: each is one background piece, and UpdateEditor reaches the sprites
    // directly below a group.
    for (Transform* child : GetTransform().Children()) {
        Object& o = child->GetObject();
        if (!o.GetComponent<BackgroundElement>()) o.AddComponent<BackgroundElement>();
        SortInto(o, LevelConstants::SortingBackground);
    }
}

void MidgroundLayer::EditorUpdate() {
    VisitDescendants(GetTransform(), true, [](Object& o) {
        SortInto(o, LevelConstants::SortingMidground);
        // The check for an existing collider keeps hand-made shapes and stops repeated runs from
        // stacking colliders.
        if (o.GetComponent<SpriteRenderer>() && !o.GetComponent<PolygonCollider2D>())
            o.AddComponent<PolygonCollider2D>();
    });
}

void ForegroundLayer::EditorUpdate() {
    VisitDescendants(GetTransform(), false, [](Object& o) {
        SortInto(o, LevelConstants::SortingForeground);
        // The colliders are gathered into a separate list first, so destroying them does not
        // disturb the lookup. An object may have several, and all of them go.
        std::vector<PolygonCollider2D*> colliders;
        o.GetComponents(colliders);
        for (auto* c : colliders)
            Engine::Get().Destroy(*c);
    });
}

} // namespace lw
