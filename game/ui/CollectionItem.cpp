/*
 * Drives one collection cell: its picture, its toggle state and its highlight effects. SetItem
 * builds the picture from a prefab, SetIsActive mirrors the state onto a Toggle, and Highlight and
 * Bounce play animations by id. The object references and the Toggle are optional, and a missing
 * one skips its part.
 */
#include "game/ui/CollectionItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Toggle.h"

namespace lw {

LW_REGISTER_COMPONENT(CollectionItem);

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
}

void CollectionItem::Reflect(Reflector& r) {
    r.Field("background", background);
    r.Field("highlightAnimation", highlightAnimation);
    r.Field("checkmarkAnimation", checkmarkAnimation);
    r.Field("checkMark", checkMark);
    r.Field("particles", particles);
    r.Field("_isActive", _isActive);
    r.Field("inactiveColors", inactiveColors);
}

void CollectionItem::Awake() {
    // The sparkles stay switched off until Highlight turns them on.
    if (particles) particles->SetActive(false);
}

void CollectionItem::Start() {
    // Replaces whatever the reflected field held, so colours set in scene data do not outlast
    // Start.
    inactiveColors = {};
    inactiveColors.normalColor = {0, 0, 0, 0.75f};
    inactiveColors.disabledColor = {1, 1, 1, 1};
    GetTransform().SetLocalScale({1, 1, 1});
}

void CollectionItem::SetIsActive(bool active) {
    // Stored before the Toggle is looked up, so IsActive is right even on a cell without one.
    _isActive = active;
    auto* toggle = GetComponent<Toggle>();
    if (!toggle) return;
    toggle->SetIsOn(active);
    toggle->interactable = false;
    if (!active) toggle->disabledColor = {0, 0, 0, 0.75f};
}

void CollectionItem::SetItem(const std::string& id) {
    Object* item = Engine::Get().Instantiate("Prefabs/Items/" + id);
    // An unknown id is logged and leaves the cell's present picture untouched.
    if (!item) {
        Log::Error("[CollectionItem::SetItem] No item id={0}", id);
        return;
    }
    if (Image* bg = background.Get()) {
        if (auto* sprite = item->GetComponentInChildren<SpriteRenderer>(true)) {
            bg->SetSprite(sprite->GetSprite());
            // Has to follow SetSprite, because the native size comes from the sprite just
            // assigned.
            bg->SetNativeSize();
        }
        item->GetTransform().SetParent(&bg->GetTransform(), false);
    }
}

void CollectionItem::Highlight() {
    Vec3 p = GetTransform().Position();
    // Only the depth changes; x and y keep their present values.
    GetTransform().SetPosition({p.x, p.y, -10});
    if (highlightAnimation) TweenAnimation::PlayById(*highlightAnimation, "scale_up");
    if (Object* sparkles = particles.Get()) {
        // Awake switched this object off, so it is activated before its particle system is played.
        sparkles->SetActive(true);
        if (auto* ps = sparkles->GetComponent<ParticleSystem>()) ps->Play();
    }
}

void CollectionItem::Bounce() {
    if (highlightAnimation) TweenAnimation::PlayById(*highlightAnimation, "bounce");
}

} // namespace lw
