#pragma once
// Singleton: the process-wide registry of one instance per type, so components outside the injector reach the
// same service objects the injector hands out.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace lw {

class Singleton final {
public:
    /// The instance stored for T, created with T's parameterless constructor on first request.
    template <class T> static T& Get() { return *GetShared<T>(); }
    template <class T> static std::shared_ptr<T> GetShared() {
        auto& map = Instances();
        auto it = map.find(std::type_index(typeid(T)));
        if (it == map.end()) it = map.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        return std::static_pointer_cast<T>(it->second);
    }
    template <class T> static bool Has() { return Instances().count(std::type_index(typeid(T))) > 0; }
    /// Forgets every instance (a fresh process, as far as the registry is concerned; used by tests).
    static void Clear() { Instances().clear(); }

private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Instances() {
        static std::unordered_map<std::type_index, std::shared_ptr<void>> instances;
        return instances;
    }
};

} // namespace lw
