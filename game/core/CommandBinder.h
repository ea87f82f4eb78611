#pragma once
// CommandBinder: which command types run, in binding order, when an event is dispatched.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/core/Command.h"
#include "game/core/EventId.h"

namespace lw {

class CommandBinder final {
public:
    using Factory = std::function<std::unique_ptr<Command>()>;
    struct Binding {
        Factory factory;
        bool oneShot = false;
    };

    template <class C> void Bind(EventKey key, bool oneShot = false) {
        _bindings[key].push_back({[] { return std::unique_ptr<Command>(std::make_unique<C>()); }, oneShot});
    }
    void Unbind(EventKey key) { _bindings.erase(key); }
    bool IsBound(EventKey key) const {
        auto it = _bindings.find(key);
        return it != _bindings.end() && !it->second.empty();
    }
    /// The commands to run for this dispatch; one-shot bindings are removed as they are taken.
    std::vector<Factory> Take(EventKey key) {
        std::vector<Factory> out;
        auto it = _bindings.find(key);
        if (it == _bindings.end()) return out;
        for (auto& b : it->second)
            out.push_back(b.factory);
        std::erase_if(it->second, [](const Binding& b) { return b.oneShot; });
        if (it->second.empty()) _bindings.erase(it);
        return out;
    }

private:
    std::unordered_map<EventKey, std::vector<Binding>> _bindings;
};

} // namespace lw
