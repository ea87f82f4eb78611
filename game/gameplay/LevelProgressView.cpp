/*
 * Plays the progress panel as a chain of callbacks: set both rows, slide the container in, light
 * the newest item or wait, slide the container out. Each step starts the next when it completes,
 * and the caller's onFinished is moved along the chain to run last. Between runs the container
 * rests, inactive, at its shown position, which the next slide-in takes as its target.
 */
#include "game/gameplay/LevelProgressView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/LevelProgressItem.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelProgressView);

void LevelProgressView::Reflect(Reflector& r) {
    r.Field("hiddenItems", hiddenItems);
    r.Field("specialItems", specialItems);
    r.Field("container", container);
}

void LevelProgressView::SetProgress(int amount, const std::vector<Ref<LevelProgressItem>>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        LevelProgressItem* item = items[i].Get();
        // An empty slot still counts towards amount, so the items after it keep their places in
        // the row.
        if (!item) continue;
        if (static_cast<int>(i) < amount)
            item->SetActive();
        else
            item->SetInactive();
    }
}

void LevelProgressView::ShowProgress(int amountSpecial, int amountHidden, CollectedWispType progressType,
                                     std::function<void()> onFinished) {
    const bool hidden = progressType == CollectedWispType::Hidden;
    // Amounts include the wisp just recorded, so the row of progressType starts one short:
    // amountSpecial 3 lights items 0 and 1 and leaves item 2 for the animation. An amount of 0
    // becomes -1, which shows the whole row missing.
    SetProgress(progressType == CollectedWispType::Special ? amountSpecial - 1 : amountSpecial, specialItems);
    SetProgress(hidden ? amountHidden - 1 : amountHidden, hiddenItems);
    AnimateIn([this, hidden, amountSpecial, amountHidden, progressType, done = std::move(onFinished)]() mutable {
        if (progressType == CollectedWispType::None) {
            ExecuteDelayed(*this, SHOW_DURATION,
                           [this, done = std::move(done)]() mutable { AnimateOut(std::move(done)); });
            return;
        }
        const int index = hidden ? amountHidden : amountSpecial;
        const auto& items = hidden ? hiddenItems : specialItems;
        // Amounts count from 1 and items from 0, hence index - 1. A zero amount, a row shorter
        // than the amount or an empty slot skips the lighting, but the panel still slides out and
        // onFinished is still passed on.
        if (index != 0 && static_cast<int>(items.size()) >= index && items[index - 1]) {
            Log::Info("targetCollection.Length={0} targetAmount={1}", items.size(), index);
            items[index - 1]->AnimateActive([this, done = std::move(done)]() mutable { AnimateOut(std::move(done)); });
        } else {
            AnimateOut(std::move(done));
        }
    });
}

void LevelProgressView::AnimateIn(std::function<void()> onFinished) {
    Object* panel = container.Get();
    if (!panel) {
        if (onFinished) onFinished();
        return;
    }
    panel->SetActive(true);
    // The container's present height is where the slide ends: at 0 it starts from 55 and comes
    // down to 0.
    const float y = LevelProgressItem::LocalY(*panel);
    LevelProgressItem::TweenLocalY(*panel, y, SLIDE_DURATION)
        .FromValue(y + SLIDE_DISTANCE)
        .SetEase(Ease::OutCubic)
        .OnComplete([done = std::move(onFinished)] {
            if (done) done();
        });
}

void LevelProgressView::AnimateOut(std::function<void()> onFinished) {
    Object* panel = container.Get();
    if (!panel) {
        if (onFinished) onFinished();
        return;
    }
    // Put back where it was once hidden, so the next slide-in starts from the same place.
    const bool ui = panel->GetComponent<RectTransform>() != nullptr;
    // Read before the tween starts to move the panel. The value must be written back through the
    // same property it came from: the anchored position for a UI element, the transform's Position
    // for anything else.
    const float restoreY = ui ? LevelProgressItem::LocalY(*panel) : panel->GetTransform().Position().y;
    LevelProgressItem::TweenLocalY(*panel, LevelProgressItem::LocalY(*panel) + SLIDE_DISTANCE, SLIDE_DURATION)
        .SetEase(Ease::InCubic)
        .OnComplete([panel = panel->Weak(), ui, restoreY, done = std::move(onFinished)] {
            // A panel that is gone needs no restoring, but onFinished is called all the same.
            if (Object* p = panel.Get()) {
                p->SetActive(false);
                if (ui) {
                    LevelProgressItem::SetLocalY(*p, restoreY);
                } else {
                    Vec3 pos = p->GetTransform().Position();
                    pos.y = restoreY;
                    p->GetTransform().SetPosition(pos);
                }
            }
            if (done) done();
        });
}

} // namespace lw
