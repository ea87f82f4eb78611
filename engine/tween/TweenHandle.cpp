/*
 * Forwards calls on a small index and generation pair to the pooled tween record they name. The
 * record is looked up afresh in each call, and a failed lookup turns setters into no-ops and
 * queries into false or 0. Plain settings are written straight into the record, while killing,
 * from-values and adoption into a sequence go through TweenSystem. Sequence builders work only
 * before the sequence has started, and they keep its append position, join position and entry
 * times in step.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"

namespace lw {

// Null for an empty handle, without an engine or tween system, or when the pair no longer
// resolves. Use the pointer at once and don't store it, since records are reused.
Tween* TweenHandle::Get() const {
    if (_index == Tween::NONE || !Engine::Exists()) return nullptr;
    TweenSystem* sys = Engine::Get().FindSystem<TweenSystem>();
    return sys ? sys->Resolve(_index, _generation) : nullptr;
}

bool TweenHandle::IsActive() const {
    return Get() != nullptr;
}

// Only the pause flag counts, so a tween still waiting out its delay also answers true.
bool TweenHandle::IsPlaying() const {
    Tween* t = Get();
    return t && !t->paused;
}

float TweenHandle::Duration() const {
    Tween* t = Get();
    return t ? t->duration : 0;
}

float TweenHandle::Elapsed() const {
    Tween* t = Get();
    return t ? t->time : 0;
}

int TweenHandle::CompletedLoops() const {
    Tween* t = Get();
    return t ? t->cycle : 0;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Get()) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The remaining delay is reset along with the configured one, which is why a started tween is
    // left alone. Negative values become 0.
    if (Tween* t = Get(); t && !t->started) t->delay = t->delayLeft = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* t = Get()) {
        // Any negative count means endless and 0 becomes 1, so -5 is stored as -1.
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (Tween* t = Get(); t && !t->started && !t->valuesFixed) t->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (Tween* t = Get()) t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::From(bool relative) {
    if (Tween* t = Get()) TweenSystem::Get().MakeFrom(*t, relative);
    return *this;
}

TweenHandle& TweenHandle::FromValue(float from) {
    // Values has four slots whatever the type; those the type doesn't use are filled with 0.
    if (Tween* t = Get()) TweenSystem::Get().MakeFrom(*t, Tween::Values{from, 0, 0, 0});
    return *this;
}
TweenHandle& TweenHandle::FromValue(Vec2 from) {
    if (Tween* t = Get()) TweenSystem::Get().MakeFrom(*t, Tween::Values{from.x, from.y, 0, 0});
    return *this;
}
TweenHandle& TweenHandle::FromValue(Vec3 from) {
    if (Tween* t = Get()) TweenSystem::Get().MakeFrom(*t, Tween::Values{from.x, from.y, from.z, 0});
    return *this;
}
TweenHandle& TweenHandle::FromValue(Color from) {
    if (Tween* t = Get()) TweenSystem::Get().MakeFrom(*t, Tween::Values{from.r, from.g, from.b, from.a});
    return *this;
}

TweenHandle& TweenHandle::SetLink(const std::shared_ptr<LifeToken>& life) {
    // There is one slot for the owner, so a later link replaces an earlier one.
    if (Tween* t = Get()) t->life = life;
    return *this;
}
TweenHandle& TweenHandle::SetLink(const Component& owner) {
    return SetLink(owner.Life());
}
TweenHandle& TweenHandle::SetLink(const Object& owner) {
    return SetLink(owner.Life());
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (Tween* t = Get()) t->targetId = target;
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    // Each event holds a single function: a second call replaces the first instead of adding to
    // it.
    if (Tween* t = Get()) t->onStart = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (Tween* t = Get()) t->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    if (Tween* t = Get()) t->onStepComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (Tween* t = Get()) t->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Pause() {
    if (Tween* t = Get()) t->paused = true;
}

void TweenHandle::Play() {
    if (Tween* t = Get()) t->paused = false;
}

void TweenHandle::Kill(bool complete) {
    if (Tween* t = Get()) TweenSystem::Get().Kill(*t, complete);
}

TweenHandle& TweenHandle::Append(TweenHandle tween) {
    Tween* s = Get();
    Tween* c = tween.Get();
    // Both records must be alive, and a child may have only one parent and can't be the sequence
    // itself.
    if (s && c && s->kind == TweenKind::Sequence && !s->started && c->parent == Tween::NONE && s != c) {
        const float at = s->appendTime;
        TweenSystem::Get().Adopt(*s, *c, at);
        s->lastAppendAt = at;
        // With appendTime 2, a delay of 0.5 and a full duration of 1, the next free time is 3.5,
        // while lastAppendAt stays 2 for Join.
        s->appendTime = at + c->delay + TweenSystem::FullDuration(*c);
        // Relies on Adopt having put the child's entry last in entries.
        s->appendTime = std::max(s->appendTime, s->entries.back().time + TweenSystem::FullDuration(*c));
    }
    return *this;
}

TweenHandle& TweenHandle::Join(TweenHandle tween) {
    Tween* s = Get();
    Tween* c = tween.Get();
    if (s && c && s->kind == TweenKind::Sequence && !s->started && c->parent == Tween::NONE && s != c) {
        TweenSystem::Get().Adopt(*s, *c, s->lastAppendAt);
        // A longer joined tween pushes the next Append back, but a shorter one never pulls it
        // forward. lastAppendAt is unchanged, so several joins in a row share one start.
        s->appendTime = std::max(s->appendTime, s->entries.back().time + TweenSystem::FullDuration(*c));
    }
    return *this;
}

// Leaves the append and join positions alone, so a following Append ignores how long the inserted
// tween runs.
TweenHandle& TweenHandle::Insert(float atTime, TweenHandle tween) {
    Tween* s = Get();
    Tween* c = tween.Get();
    if (s && c && s->kind == TweenKind::Sequence && !s->started && c->parent == Tween::NONE && s != c)
        TweenSystem::Get().Adopt(*s, *c, std::max(0.0f, atTime));
    return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
    if (Tween* s = Get(); s && s->kind == TweenKind::Sequence && !s->started) {
        s->appendTime += std::max(0.0f, seconds);
        // Lets a gap at the very end count towards the sequence's length. A Join after the gap
        // still lines up with the tween before it.
        s->duration = std::max(s->duration, s->appendTime);
    }
    return *this;
}

TweenHandle& TweenHandle::PrependInterval(float seconds) {
    if (Tween* s = Get(); s && s->kind == TweenKind::Sequence && !s->started) {
        seconds = std::max(0.0f, seconds);
        // Entries and both positions shift together to keep their spacing: with 0.5 seconds,
        // entries at 0 and 1 move to 0.5 and 1.5.
        for (auto& e : s->entries)
            e.time += seconds;
        s->appendTime += seconds;
        s->lastAppendAt += seconds;
        s->duration += seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn) {
    if (Tween* s = Get(); s && s->kind == TweenKind::Sequence && !s->started) {
        Tween::SequenceEntry e;
        // A callback takes no time, so the next Append starts at this same moment.
        e.time = s->appendTime;
        e.callback = std::move(fn);
        s->entries.push_back(std::move(e));
    }
    return *this;
}

TweenHandle& TweenHandle::InsertCallback(float atTime, std::function<void()> fn) {
    if (Tween* s = Get(); s && s->kind == TweenKind::Sequence && !s->started) {
        Tween::SequenceEntry e;
        e.time = std::max(0.0f, atTime);
        e.callback = std::move(fn);
        // A callback beyond the end stretches the sequence to reach it: at 3 in a sequence of 2
        // seconds, the duration becomes 3.
        s->duration = std::max(s->duration, e.time);
        s->entries.push_back(std::move(e));
    }
    return *this;
}

} // namespace lw
