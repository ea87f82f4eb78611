/*
 * Drives tweens from a pool of records addressed by index. Create moves a record from _free to
 * _active, Tweens steps it through Advance, and Release returns it to _free under a new
 * generation. Begin captures start values on the first step, Goto turns a position in the cycle
 * into a value, and Write hands that to the target. Nested tweens leave _active and are placed by
 * their sequence through GotoSequence and GotoChild. Callbacks may kill a tween midway, so a
 * killed record in _active is just marked, and Compact collects it after the loop.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShapes.h"

namespace lw {

TweenSystem::TweenSystem() {
    _active.reserve(256);
    _dead.reserve(64);
}

TweenSystem& TweenSystem::Get() {
    return Engine::Get().System<TweenSystem>();
}

void TweenSystem::Reserve(size_t count) {
    while (_pool.size() < count) {
        Tween& t = _pool.emplace_back();
        t.index = static_cast<uint32_t>(_pool.size() - 1);
        _free.push_back(t.index);
    }
    _active.reserve(count);
    _dead.reserve(count);
}

Tween& TweenSystem::Create(TweenKind kind) {
    // A new record passes through _free as well, so both cases continue alike. _pool is a deque,
    // so growing it leaves references to existing records valid, even when a callback creates a
    // tween while Advance holds one.
    if (_free.empty()) {
        Tween& fresh = _pool.emplace_back();
        fresh.index = static_cast<uint32_t>(_pool.size() - 1);
        _free.push_back(fresh.index);
    }
    Tween& t = _pool[_free.back()];
    _free.pop_back();
    t.inUse = true;
    t.kind = kind;
    // An ease would bend the timing of the zig-zag, so a shake does not take the default one.
    t.ease = kind == TweenKind::Shake ? Ease::Linear : _defaultEase;
    _active.push_back(t.index);
    return t;
}

// A handle kept after its record was released fails on the generation: it holds 4, say, while the
// record has moved on to 5. Killed records stop resolving at once, before Compact collects them.
Tween* TweenSystem::Resolve(uint32_t index, uint32_t generation) {
    if (index >= _pool.size()) return nullptr;
    Tween& t = _pool[index];
    return t.inUse && t.generation == generation && !t.killed ? &t : nullptr;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (uint32_t i : _active)
        n += !_pool[i].killed && _pool[i].parent == Tween::NONE;
    return n;
}

// Loops of 0 or below count as one cycle, so an endless tween still has a finite length on a
// sequence's timeline: duration 2 gives 6 with 3 loops and 2 with -1.
float TweenSystem::FullDuration(const Tween& t) {
    return t.duration * static_cast<float>(t.loops > 0 ? t.loops : 1);
}

void TweenSystem::Read(const Tween& t, Tween::Values& out) const {
    Vec3 v{};
    switch (t.target) {
    case TweenTarget::Custom:
        if (t.getFloat) {
            out = {t.getFloat(), 0, 0, 0};
        } else if (t.getVec2) {
            const Vec2 v2 = t.getVec2();
            out = {v2.x, v2.y, 0, 0};
        } else if (t.getVec3) {
            const Vec3 v3 = t.getVec3();
            out = {v3.x, v3.y, v3.z, 0};
        } else if (t.getColor) {
            const Color c = t.getColor();
            out = {c.r, c.g, c.b, c.a};
        }
        return;
    case TweenTarget::Position:
        v = t.transform->Position();
        break;
    case TweenTarget::LocalPosition:
        v = t.transform->LocalPosition();
        break;
    case TweenTarget::LocalScale:
        v = t.transform->LocalScale();
        break;
    }
    if (t.axis >= 0 && t.kind == TweenKind::Value) {
        out[0] = t.axis == 0 ? v.x : t.axis == 1 ? v.y : v.z;
    } else {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
}

void TweenSystem::Write(Tween& t, const Tween::Values& in) {
    if (t.target == TweenTarget::Custom) {
        if (t.setFloat) t.setFloat(in[0]);
        else if (t.setVec2) t.setVec2({in[0], in[1]});
        else if (t.setVec3) t.setVec3({in[0], in[1], in[2]});
        else if (t.setColor) t.setColor({in[0], in[1], in[2], in[3]});
        return;
    }
    Transform& tr = *t.transform;
    // Read afresh for each write, so a single-axis tween replaces its own coordinate and keeps
    // what others wrote to the rest. That lets MoveX and MoveY run on one transform together.
    Vec3 v = t.target == TweenTarget::Position        ? tr.Position()
             : t.target == TweenTarget::LocalPosition ? tr.LocalPosition()
                                                      : tr.LocalScale();
    if (t.axis >= 0 && t.kind == TweenKind::Value) {
        (t.axis == 0 ? v.x : t.axis == 1 ? v.y : v.z) = in[0];
    } else {
        v = {in[0], in[1], in[2]};
    }
    switch (t.target) {
    case TweenTarget::Position:
        tr.SetPosition(v);
        break;
    case TweenTarget::LocalPosition:
        tr.SetLocalPosition(v);
        break;
    case TweenTarget::LocalScale:
        tr.SetLocalScale(v);
        break;
    case TweenTarget::Custom:
        break;
    }
}

// Swaps the ends: with end 5 and the target at 2, the tween runs from 5 to 2, or from 7 to 2 if
// relative.
void TweenSystem::MakeFrom(Tween& t, bool relative) {
    if (t.kind != TweenKind::Value || t.started) return;
    Tween::Values current{};
    Read(t, current);
    for (int i = 0; i < t.components; ++i) {
        t.start[static_cast<size_t>(i)] =
            relative ? current[static_cast<size_t>(i)] + t.end[static_cast<size_t>(i)] : t.end[static_cast<size_t>(i)];
        t.end[static_cast<size_t>(i)] = current[static_cast<size_t>(i)];
    }
    MakeFrom(t, Tween::Values(t.start));
}

void TweenSystem::MakeFrom(Tween& t, const Tween::Values& from) {
    if (t.kind != TweenKind::Value || t.started) return;
    t.start = from;
    for (size_t i = 0; i < 4; ++i)
        t.change[i] = t.end[i] - t.start[i];
    // The start is settled now, so Begin must not read it again. The write below shows it at once
    // instead of leaving the old value until the first update.
    t.valuesFixed = true;
    t.relative = false;
    if (!t.life || t.life->alive) Write(t, t.start);
}

void TweenSystem::Adopt(Tween& s, Tween& child, float at) {
    // A refused call changes nothing. Otherwise leaving _active is what puts the child on the
    // sequence's clock.
    if (s.kind != TweenKind::Sequence || s.started || child.parent != Tween::NONE || &s == &child) return;
    child.parent = s.index;
    std::erase(_active, child.index);
    Tween::SequenceEntry e;
    // The child's delay becomes part of its place on the timeline: at 1 with delay 0.5 and
    // duration 2 it starts at 1.5, and the sequence lasts at least 3.5.
    e.time = at + child.delay;
    child.delay = child.delayLeft = 0;
    e.tween = child.index;
    e.generation = child.generation;
    s.duration = std::max(s.duration, e.time + FullDuration(child));
    s.entries.push_back(std::move(e));
}

void TweenSystem::Begin(Tween& t) {
    t.started = true;
    switch (t.kind) {
    case TweenKind::Value:
        if (!t.valuesFixed) {
            // Taken after the delay, so the tween leaves from where the target stands now and not
            // from where it stood at creation.
            Read(t, t.start);
            for (size_t i = 0; i < 4; ++i) {
                if (t.relative) t.end[i] += t.start[i];
                t.change[i] = t.end[i] - t.start[i];
            }
        }
        break;
    case TweenKind::Shake: {
        Tween::Values v{};
        Read(t, v);
        t.origin = {v[0], v[1], v[2]};
        TweenShapes::BuildShake(t);
        break;
    }
    case TweenKind::Path: {
        Tween::Values v{};
        Read(t, v);
        // points holds the waypoints until the start; the path begins where the target stands.
        thread_local std::vector<Vec3> control;
        control.clear();
        control.push_back({v[0], v[1], v[2]});
        control.insert(control.end(), t.points.begin(), t.points.end());
        TweenShapes::BuildPath(t, control);
        break;
    }
    case TweenKind::Sequence:
        // GotoSequence stops at the first entry later than pos, so it needs time order. The stable
        // sort keeps entries with equal times in the order they were added.
        std::stable_sort(t.entries.begin(), t.entries.end(),
                         [](const Tween::SequenceEntry& a, const Tween::SequenceEntry& b) { return a.time < b.time; });
        break;
    }
    if (t.onStart) t.onStart();
}

void TweenSystem::ResetCycle(Tween& t) {
    if (t.kind != TweenKind::Sequence) return;
    for (auto& e : t.entries) {
        e.fired = false;
        if (e.tween != Tween::NONE) {
            Tween& c = _pool[e.tween];
            c.completedOnce = false;
            ResetCycle(c);
        }
    }
}

void TweenSystem::Goto(Tween& t, float pos, float prev, bool silent) {
    const float p = t.duration > 0 ? std::clamp(pos / t.duration, 0.0f, 1.0f) : 1.0f;
    switch (t.kind) {
    case TweenKind::Value: {
        const float e = Eases::Evaluate(t.ease, p);
        Tween::Values v{};
        for (size_t i = 0; i < static_cast<size_t>(t.components); ++i)
            v[i] = t.start[i] + t.change[i] * e;
        // The end is exact, whatever the curve's rounding.
        if (p >= 1)
            for (size_t i = 0; i < static_cast<size_t>(t.components); ++i)
                v[i] = t.start[i] + t.change[i];
        Write(t, v);
        break;
    }
    case TweenKind::Shake: {
        const Vec3 o = t.origin + TweenShapes::ShakeOffset(t, Eases::Evaluate(t.ease, p));
        Write(t, {o.x, o.y, o.z, 0});
        break;
    }
    case TweenKind::Path: {
        const Vec3 q = TweenShapes::PathPoint(t, Eases::Evaluate(t.ease, p));
        Write(t, {q.x, q.y, q.z, 0});
        break;
    }
    case TweenKind::Sequence:
        GotoSequence(t, pos, prev, silent);
        break;
    }
}

void TweenSystem::GotoChild(Tween& c, float local, bool silent) {
    if (!c.started) Begin(c);
    const float full = FullDuration(c);
    local = std::clamp(local, 0.0f, full);
    int cycle = c.duration > 0 ? static_cast<int>(local / c.duration) : 0;
    const int lastCycle = (c.loops > 0 ? c.loops : 1) - 1;
    // At the very end the division counts one cycle too many: duration 1, 2 loops and local 2 give
    // cycle 2 at its start. Capped to cycle 1, within becomes 1, the end of the last cycle. On a
    // yoyo, local 1.25 gives within 0.25, mirrored to 0.75.
    cycle = std::min(cycle, lastCycle);
    float within = local - static_cast<float>(cycle) * c.duration;
    if (c.loopType == LoopType::Yoyo && (cycle % 2) == 1) within = c.duration - within;
    const float prev = c.time;
    c.time = within;
    Goto(c, within, prev, silent);
    // A finished child can be placed at its end again in the same cycle, so completedOnce holds
    // back a second completion.
    if (!silent && local >= full && !c.completedOnce) {
        c.completedOnce = true;
        if (c.onComplete) c.onComplete();
    }
}

void TweenSystem::GotoSequence(Tween& s, float pos, float prev, bool silent) {
    auto& entries = s.entries;
    if (pos >= prev) {
        for (size_t i = 0; i < entries.size(); ++i) {
            Tween::SequenceEntry& e = entries[i];
            if (e.time > pos) break;
            if (e.tween == Tween::NONE) {
                if (!e.fired) {
                    e.fired = true;
                    if (!silent && e.callback) e.callback();
                    if (s.killed) return;
                }
                continue;
            }
            Tween& c = _pool[e.tween];
            if (c.generation != e.generation) continue;
            // This child already has its final value, and placing it again would overwrite what
            // was written to the target since. One that ended between prev and pos still gets its
            // last step, clamped to its end.
            if (e.time + FullDuration(c) < prev && c.completedOnce) continue;
            if (c.life && !c.life->alive) continue;
            GotoChild(c, pos - e.time, silent);
            if (s.killed) return;
        }
    } else {
        // Backwards, entries go last to first, so where tweens share a target the earliest one
        // writes last and its value stands. A child that starts after pos gets a negative local
        // time, which GotoChild clamps to its start.
        for (size_t i = entries.size(); i-- > 0;) {
            Tween::SequenceEntry& e = entries[i];
            if (e.tween == Tween::NONE) {
                if (!e.fired && e.time >= pos && e.time <= prev) {
                    e.fired = true;
                    if (!silent && e.callback) e.callback();
                    if (s.killed) return;
                }
                continue;
            }
            Tween& c = _pool[e.tween];
            if (c.generation != e.generation) continue;
            if (e.time > prev) continue;
            if (c.life && !c.life->alive) continue;
            GotoChild(c, pos - e.time, silent);
            if (s.killed) return;
        }
    }
}

void TweenSystem::Advance(Tween& t, float dt) {
    if (!t.started) {
        if (t.delayLeft > 0) {
            t.delayLeft -= dt;
            if (t.delayLeft > 0) return;
            // Time left over from the delay goes into the first step: 0.1 left and dt 0.25 start
            // the tween with 0.15.
            dt = -t.delayLeft;
            t.delayLeft = 0;
        }
        Begin(t);
        if (t.killed) return;
    }
    // Mirrors the time on odd yoyo cycles so that they run backwards. It reads t.cycle at each
    // call, so its result changes once the cycle is counted up.
    auto effective = [&t](float time) {
        return t.loopType == LoopType::Yoyo && (t.cycle % 2) == 1 ? t.duration - time : time;
    };
    float prev = effective(t.time);
    t.time += dt;
    // One long frame may finish several cycles: duration 1, 3 loops, time 0.9 and dt 1.3 give 2.2,
    // which ends cycles 0 and 1 and goes on at 0.2 in cycle 2.
    while (t.time >= t.duration) {
        // A zero duration is last whatever the loops say, since this loop would otherwise never
        // end. Negative loops repeat without limit.
        const bool last = t.duration <= 0 || (t.loops >= 0 && t.cycle + 1 >= t.loops);
        Goto(t, effective(t.duration), prev, false);
        if (t.killed) return;
        if (last) {
            t.time = t.duration;
            if (t.onUpdate) t.onUpdate();
            t.killed = true; // before the callback, so a handle asked from inside it is already inactive
            if (t.onComplete) t.onComplete();
            return;
        }
        ++t.cycle;
        t.time -= t.duration;
        if (t.onStepComplete) t.onStepComplete();
        if (t.killed) return;
        if (t.loopType == LoopType::Restart) {
            // Back to the beginning: nested tweens take their start values, the earliest one last.
            Goto(t, 0, t.duration, true);
            prev = 0;
        } else {
            // On a yoyo's backward cycle this is the full duration, so a sequence sees pos below
            // prev and plays in reverse.
            prev = effective(0);
        }
        // Has to follow the rewind above, which marks unfired callbacks as fired without running
        // them. Flags cleared before it would be set again, and those callbacks would miss the
        // next cycle.
        ResetCycle(t);
    }
    Goto(t, effective(t.time), prev, false);
    if (!t.killed && t.onUpdate) t.onUpdate();
}

void TweenSystem::Tweens() {
    _updating = true;
    const float scaled = Time::DeltaTime();
    const float real = Time::UnscaledDeltaTime();
    // Fixed up front, so tweens created by callbacks in this pass wait for the next one. The loop
    // uses indices because such a Create may reallocate _active.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = _pool[_active[i]];
        if (t.killed || t.parent != Tween::NONE) continue;
        if (t.life && !t.life->alive) {
            t.killed = true; // its owner is gone: no completion, no callbacks
            continue;
        }
        if (t.paused) continue;
        Advance(t, t.unscaled ? real : scaled);
    }
    _updating = false;
    Compact();
}

void TweenSystem::Compact() {
    _dead.clear();
    size_t w = 0;
    for (size_t r = 0; r < _active.size(); ++r) {
        const uint32_t i = _active[r];
        if (_pool[i].killed)
            _dead.push_back(i);
        else
            _active[w++] = i;
    }
    _active.resize(w);
    for (uint32_t i : _dead)
        Release(_pool[i]);
}

void TweenSystem::Kill(Tween& t, bool complete) {
    if (t.killed || !t.inUse) return;
    if (complete && (!t.life || t.life->alive)) {
        if (!t.started) Begin(t);
        if (t.loops > 0) {
            // Jump over the remaining cycles to the end of the last one.
            const float prev = t.loopType == LoopType::Yoyo && (t.cycle % 2) == 1 ? t.duration - t.time : t.time;
            t.cycle = t.loops - 1;
            // A yoyo with an even number of loops finishes where it began: 2 loops end on cycle 1,
            // at position 0.
            const float end = t.loopType == LoopType::Yoyo && (t.cycle % 2) == 1 ? 0 : t.duration;
            Goto(t, end, prev, false);
        } else {
            Goto(t, t.duration, t.time, false);
        }
        t.killed = true;
        if (t.onComplete) t.onComplete();
    }
    t.killed = true;
    // Compact finds killed records through _active. A nested tween is not in there, so outside an
    // update it is released right away; during one it stays until its sequence is released.
    if (!_updating && std::find(_active.begin(), _active.end(), t.index) == _active.end()) Release(t);
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    int n = 0;
    // Tweens that completion callbacks add lie past count and survive, even with the same target.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = _pool[_active[i]];
        if (t.killed || t.parent != Tween::NONE || !target || t.targetId != target) continue;
        Kill(t, complete);
        ++n;
    }
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = _pool[_active[i]];
        if (t.killed || t.parent != Tween::NONE) continue;
        Kill(t, complete);
        ++n;
    }
    return n;
}

void TweenSystem::Release(Tween& t) {
    // Children of a sequence go back with it.
    for (auto& e : t.entries)
        if (e.tween != Tween::NONE && _pool[e.tween].generation == e.generation && _pool[e.tween].inUse)
            Release(_pool[e.tween]);
    const uint32_t index = t.index;
    // Handles and sequence entries that still hold the old number stop matching this record.
    const uint32_t generation = t.generation + 1;
    // The buffers are moved out first, because assigning a blank Tween would drop them.
    std::vector<Tween::SequenceEntry> entries = std::move(t.entries);
    std::vector<Vec3> points = std::move(t.points);
    std::vector<float> lengths = std::move(t.lengths);
    entries.clear();
    points.clear();
    lengths.clear();
    t = Tween{};
    t.index = index;
    t.generation = generation;
    // Keep the buffers' capacity for the next use of this record.
    t.entries = std::move(entries);
    t.points = std::move(points);
    t.lengths = std::move(lengths);
    _free.push_back(index);
}

} // namespace lw
