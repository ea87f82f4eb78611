#pragma once
// BackButtonService: the process-wide source of back-button presses.

#include "engine/core/Event.h"
#include "engine/core/Life.h"

namespace lw {

class BackButtonServiceComponent;

class BackButtonService {
public:
    /// Creates the "Back Button Service" object with its component once and forwards its presses.
    void Setup();

    WeakPtr<BackButtonServiceComponent> serviceComponent;
    Event<> onBackButtonPressed;
};

} // namespace lw
