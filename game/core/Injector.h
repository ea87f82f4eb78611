#pragma once
// Injector: one shared instance per bound type. A singleton binding creates its instance lazily on the first
// request; a value binding hands out an instance that already exists.

#include <cassert>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace lw {

class Injector final {
public:
    template <class T> void BindSingleton() {
        _entries[std::type_index(typeid(T))] =
            Entry{nullptr, [] { return std::static_pointer_cast<void>(std::make_shared<T>()); }};
    }
    template <class T> void BindValue(std::shared_ptr<T> instance) {
        _entries[std::type_index(typeid(T))] = Entry{std::static_pointer_cast<void>(std::move(instance)), nullptr};
    }
    template <class T> void Unbind() { _entries.erase(std::type_index(typeid(T))); }
    template <class T> bool Has() const { return _entries.count(std::type_index(typeid(T))) > 0; }

    /// The bound instance; binding the type first is the caller's duty.
    template <class T> T& Get() {
        T* t = TryGet<T>();
        assert(t && "type not bound in the injector");
        return *t;
    }
    /// The bound instance, or null when T is not bound.
    template <class T> T* TryGet() {
        auto it = _entries.find(std::type_index(typeid(T)));
        if (it == _entries.end()) return nullptr;
        Entry& e = it->second;
        if (!e.instance && e.factory) e.instance = e.factory();
        return static_cast<T*>(e.instance.get());
    }
    template <class T> std::shared_ptr<T> GetShared() {
        if (!TryGet<T>()) return nullptr;
        return std::static_pointer_cast<T>(_entries[std::type_index(typeid(T))].instance);
    }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> factory;
    };
    std::unordered_map<std::type_index, Entry> _entries;
};

} // namespace lw
