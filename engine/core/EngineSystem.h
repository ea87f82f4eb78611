#pragma once
// An engine service with hooks into the frame (physics, input, tweens, rendering, audio).
// One frame: BeginFrame (input) -> per fixed step: FixedUpdate of components, FixedStep (physics and
// contacts) -> Update -> routines -> Tweens -> LateUpdate -> Render -> end-of-frame routines -> EndFrame
// -> deferred destruction.

namespace lw {

class Object;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void Tweens() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    /// Called just before an object is freed, so a system can drop what it keeps for it.
    virtual void ObjectFreed(Object&) {}
};

} // namespace lw
