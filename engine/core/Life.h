#pragma once
// Weak references to engine-owned things: a shared "alive" flag cleared when the owner dies.

#include <memory>

namespace lw {

/// Shared between an owner and the references to it; `alive` goes false when the owner is destroyed.
struct LifeToken {
    bool alive = true;
};

/// A non-owning pointer that turns null once its target is destroyed.
template <class T> class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(T* target, std::shared_ptr<LifeToken> token) : _target(target), _token(std::move(token)) {}
    T* Get() const { return _token && _token->alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _target = nullptr; _token.reset(); }

private:
    T* _target = nullptr;
    std::shared_ptr<LifeToken> _token;
};

} // namespace lw
