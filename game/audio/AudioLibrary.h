#pragma once
// AudioLibrary: a list of sounds by id (id, clip, volume) on a library object. Sub-libraries are merged into
// the items when the library is created. An id may have several items; the player picks one at random.
// Items are shared objects: merging adds an item once, and removing a library takes out exactly its items.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioId.h"

namespace lw {

class AudioClip;

class AudioLibrary final : public Component {
    LW_COMPONENT(AudioLibrary)
public:
    struct Item {
        AudioId id = AudioId::None;
        /// Resource path of the clip ("audio/effects/Slime_1"); empty for none.
        std::string clip;
        float volume = 1;

        void Reflect(Reflector& r);
        /// The clip, loaded on first use; null when the item has none or it cannot be loaded.
        const std::shared_ptr<AudioClip>& Clip() const;
        /// Gives the item a clip directly (made by code).
        void SetClip(std::shared_ptr<AudioClip> clip);

    private:
        mutable std::shared_ptr<AudioClip> _clip;
        mutable bool _loaded = false;
    };

    std::vector<std::shared_ptr<Item>> items;
    std::vector<Ref<AudioLibrary>> subLibraries;

    void Reflect(Reflector& r) override;
    void Awake() override;

    /// Appends every item of other that is not in items yet.
    void AddItems(const AudioLibrary& other);
    /// Removes every item of other that is in items.
    void RemoveItems(const AudioLibrary& other);
    /// A new item appended to items (libraries built by code).
    Item& AddItem(AudioId id, std::shared_ptr<AudioClip> clip, float volume = 1);
};

} // namespace lw
