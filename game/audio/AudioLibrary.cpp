/*
 * Holds sounds as shared items and loads an item's clip on demand. Reflection fills items and
 * subLibraries; Awake then pulls the sub-libraries' items into this one list, so a lookup walks a
 * single vector. Merging and removal compare item pointers, not ids, so two items with the same id
 * stay separate entries.
 */
#include "game/audio/AudioLibrary.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioLibrary);

void AudioLibrary::Item::Reflect(Reflector& r) {
    r.Field("id", id);
    std::string before = clip;
    r.Field("clip", clip);
    // A changed path drops the cached clip, so the next Clip() loads the new one; an unchanged
    // path keeps it.
    if (r.IsReading() && clip != before) {
        _clip.reset();
        _loaded = false;
    }
    r.Field("volume", volume);
}

const std::shared_ptr<AudioClip>& AudioLibrary::Item::Clip() const {
    if (!_loaded) {
        // Set before the load, so a clip that fails to load is tried once and stays null
        // afterwards.
        _loaded = true;
        if (!_clip && !clip.empty()) _clip = AudioClip::Load(clip);
    }
    return _clip;
}

void AudioLibrary::Item::SetClip(std::shared_ptr<AudioClip> c) {
    _clip = std::move(c);
    _loaded = true;
    clip = _clip ? _clip->Path() : "";
}

void AudioLibrary::Reflect(Reflector& r) {
    // Items are shared pointers (merged libraries hold the same item objects), so the list is visited by hand.
    size_t n = r.BeginArray("items", items.size());
    if (r.IsReading()) {
        items.resize(n);
        for (auto& item : items)
            if (!item) item = std::make_shared<Item>();
    }
    for (size_t i = 0; i < n && i < items.size(); ++i) {
        r.BeginElement(i);
        r.Field(nullptr, *items[i]);
        r.EndElement();
    }
    r.EndArray();
    r.Field("subLibraries", subLibraries);
}

void AudioLibrary::Awake() {
    for (auto& sub : subLibraries)
        if (AudioLibrary* library = sub.Get(); library && library != this) AddItems(*library);
}

void AudioLibrary::AddItems(const AudioLibrary& other) {
    if (&other == this) return;
    for (auto& item : other.items)
        if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

void AudioLibrary::RemoveItems(const AudioLibrary& other) {
    // Removing a library from itself would erase from the very vector the loop below is walking.
    if (&other == this) return;
    for (auto& item : other.items) std::erase(items, item);
}

AudioLibrary::Item& AudioLibrary::AddItem(AudioId id, std::shared_ptr<AudioClip> clip, float volume) {
    auto item = std::make_shared<Item>();
    item->id = id;
    item->volume = volume;
    item->SetClip(std::move(clip));
    items.push_back(item);
    // The reference stays valid when items grows, since the vector holds pointers to the items.
    return *item;
}

} // namespace lw
