#pragma once
// View: a scene component whose mediator the context creates when the view awakes and removes when it is
// destroyed. Without a context (a level scene opened on its own) a view has no mediator.

#include "engine/core/Component.h"

namespace lw {

class View : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    /// True while a mediator is attached.
    bool IsMediated() const { return _mediated; }

private:
    friend class GameContext;
    bool _mediated = false;
};

} // namespace lw
