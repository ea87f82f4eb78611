#pragma once
// A pool of reusable copies of one template object, for effects and audio objects that come and go many times.
// Get hands out the last returned idle instance, or a fresh copy of the template when none is idle; Return takes
// an instance back, parks it (inactive, at local origin, under the pool's object unless told otherwise) and
// keeps it for the next Get. The pool grows by one copy whenever it runs dry and never shrinks.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Life.h"
#include "engine/core/Ref.h"

namespace lw {

class TemplateInstancePool final : public Component {
    LW_COMPONENT(TemplateInstancePool)
public:
    /// Raised with each new copy the pool has to make.
    Event<Object&> onInstantiate;
    /// Raised with each instance that comes back, after it is parked.
    Event<Object&> onReturn;
    /// The object new instances are copies of (scene field "template").
    Ref<Object> templateObject;
    /// Keep the pool object's name ending in the number of idle instances (a debugging aid).
    bool shouldUpdateName = true;
    /// Returned instances become children of the pool's object.
    bool collectInactiveItems = true;

    void Reflect(Reflector& r) override;

    /// An idle instance (inactive; the caller places and activates it) or a new copy of the template, active as
    /// the template is. Null, with an error logged, when the pool is empty and has no template.
    Object* Get();
    /// Takes an instance back. Returning one that is already idle in the pool does nothing (a second hand-out
    /// of the same object to two users would be a hidden shared state).
    void Return(Object& instance);
    /// Idle instances waiting in the pool.
    size_t IdleCount() const { return _pool.size(); }

private:
    void UpdateName();

    // Idle instances, last returned at the back. Weak, so an idle instance destroyed from outside is skipped.
    std::vector<WeakPtr<Object>> _pool;
    size_t _made = 0; // copies of the template made so far
    std::string _baseName;
    bool _hasBaseName = false;
};

} // namespace lw
