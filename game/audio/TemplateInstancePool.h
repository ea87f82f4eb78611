#pragma once
// TemplateInstancePool: keeps idle copies of one template object and hands them out again, so objects that
// come and go many times (sound loops, music tracks, splashes) are not created and destroyed each time.
// Get() pops the last returned instance (inactive, at local (0, 0, 0) under the pool) or makes a new copy of
// the template; Return() parks an instance. The pool only grows.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace lw {

class TemplateInstancePool final : public Component {
    LW_COMPONENT(TemplateInstancePool)
public:
    /// Raised with each new copy the pool has to make.
    Event<Object&> onInstantiate;
    /// Raised with each instance that comes back.
    Event<Object&> onReturn;
    Ref<Object> templateObject;
    /// Keeps the pool object's name showing how many idle instances it holds.
    bool shouldUpdateName = true;
    /// Returned instances become children of the pool's object.
    bool collectInactiveItems = true;

    void Reflect(Reflector& r) override;
    void Awake() override;

    /// An idle instance, or a new copy of the template (null when there is no template).
    Object* Get();
    /// Takes an instance back; one that is already idle in the pool is ignored.
    void Return(Object& instance);
    size_t IdleCount() const { return _pool.size(); }

private:
    void UpdateName();

    std::vector<WeakPtr<Object>> _pool;
    std::string _baseName;
};

} // namespace lw
