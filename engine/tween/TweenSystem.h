#pragma once
// TweenSystem: owns the pool of tween records and runs every top-level tween once per frame (after routines,
// before late updates) on scaled time, or real time for unscaled ones. A tween whose linked owner died is
// killed without completing. Records are reused, so a steady set of running tweens allocates nothing.
// Game code creates tweens through Tweens (engine/tween/Tweens.h) and steers them through TweenHandle.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"

namespace lw {

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    static TweenSystem& Get();

    void Tweens() override;

    /// A fresh record, running from the next update (or at once for from-tweens).
    Tween& Create(TweenKind kind);
    /// The live record for a handle's index and generation, or null.
    Tween* Resolve(uint32_t index, uint32_t generation);

    /// Ends a tween; with complete it first jumps to the end of its last cycle and runs its completion.
    void Kill(Tween& tween, bool complete);
    /// Kills every top-level tween with this target (or link); returns how many.
    int KillTarget(const void* target, bool complete);
    int KillAll(bool complete);
    /// Running top-level tweens (sequences count once).
    size_t ActiveCount() const;
    /// Grows the pool so that this many tweens run without further allocation.
    void Reserve(size_t count);

    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    // Used by TweenHandle.
    void MakeFrom(Tween& tween, bool relative);
    void MakeFrom(Tween& tween, const Tween::Values& from);
    /// Moves child onto sequence's timeline at the given time.
    void Adopt(Tween& sequence, Tween& child, float at);
    static float FullDuration(const Tween& tween);

private:
    void Advance(Tween& t, float dt);
    void Begin(Tween& t);
    /// Puts the tween at position pos of a cycle, coming from prev (for sequences and callbacks).
    void Goto(Tween& t, float pos, float prev, bool silent);
    void GotoSequence(Tween& s, float pos, float prev, bool silent);
    /// Places a nested tween at local time (loops of its own included).
    void GotoChild(Tween& child, float local, bool silent);
    void ResetCycle(Tween& t);
    void Read(const Tween& t, Tween::Values& out) const;
    void Write(Tween& t, const Tween::Values& v);
    void Release(Tween& t);
    void Compact();

    std::deque<Tween> _pool;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active;
    std::vector<uint32_t> _dead;
    Ease _defaultEase = Ease::OutQuad;
    bool _updating = false;
};

} // namespace lw
