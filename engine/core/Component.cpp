/*
 * Turns a component on and off and passes its routine calls to the engine's scheduler; without an
 * engine those calls do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"

namespace lw {

Transform& Component::GetTransform() const { return _object->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake, or on an object that is not live, only the flag changes and no hook runs.
    if (!_object || !_object->_live || !_awoken) return;
    if (enabled && _object->ActiveInHierarchy() && !_enabledCalled && !_pendingDestroy) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        _enabledCalled = true;
        OnEnable();
        if (Engine::Exists()) Engine::Get().ComponentAdded(*this);
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_pendingDestroy && _object && _object->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!Engine::Exists() || !routine.Valid()) return 0;
    return Engine::Get().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (Engine::Exists()) Engine::Get().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (Engine::Exists()) Engine::Get().Routines().StopAll(*this);
}

void ExecuteDelayed(Component& owner, float delay, std::function<void()> action) {
    if (!action) return;
    // Runs at once, even without an engine; a positive delay needs one, or the action is dropped.
    if (delay <= 0) {
        action();
        return;
    }
    if (Engine::Exists()) Engine::Get().Routines().StartDelayed(owner, delay, std::move(action));
}

} // namespace lw
