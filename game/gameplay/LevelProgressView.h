#pragma once
// LevelProgressView: the small panel that slides in when a special (or hidden) wisp has just been recorded,
// shows the level's special wisps as a row of items with the new one still missing, lights it up and slides
// out again (about 5.5 seconds in all).

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/View.h"
#include "game/state/CollectedWispType.h"

namespace lw {

class LevelProgressItem;

class LevelProgressView final : public View {
    LW_COMPONENT(LevelProgressView)
public:
    static constexpr float SLIDE_DISTANCE = 55.0f;
    static constexpr float SLIDE_DURATION = 1.5f;
    /// How long a panel without a new item stays in.
    static constexpr float SHOW_DURATION = 3.0f;

    /// In display order.
    std::vector<Ref<LevelProgressItem>> hiddenItems;
    std::vector<Ref<LevelProgressItem>> specialItems;
    /// The panel; inactive while hidden.
    Ref<Object> container;

    void Reflect(Reflector& r) override;

    /// Slides in with the new item of progressType shown missing, lights it up, slides out, then onFinished.
    void ShowProgress(int amountSpecial, int amountHidden, CollectedWispType progressType,
                      std::function<void()> onFinished);
    /// Activates the container and slides it down into place.
    void AnimateIn(std::function<void()> onFinished);
    /// Slides the container up, deactivates it and puts it back where it was.
    void AnimateOut(std::function<void()> onFinished);
    /// The first amount items collected, the rest missing.
    static void SetProgress(int amount, const std::vector<Ref<LevelProgressItem>>& items);
};

} // namespace lw
