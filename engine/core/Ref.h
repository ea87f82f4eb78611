#pragma once
// Ref<T>: a scene field that refers to another object or component; null once the target is destroyed.

#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class RefBase {
public:
    virtual ~RefBase() = default;
    /// Points the reference at an object (for a component reference, its first component of the type) or at a
    /// component; returns false when the target does not fit the reference's type.
    virtual bool Bind(Object* object, Component* component) = 0;
    virtual void Clear() = 0;
    /// The object the reference points at (the component's object for component references), or null.
    virtual Object* TargetObject() const = 0;
    virtual Component* TargetComponent() const = 0;
    virtual const char* ExpectedType() const = 0;
};

template <class T> class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }

    T* Get() const { return _token && _token->alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Set(T* target) {
        _target = target;
        _token = target ? target->Life() : nullptr;
    }
    bool Bind(Object* object, Component* component) override {
        static_assert(std::is_same_v<T, Object> || std::is_base_of_v<Component, T>);
        if constexpr (std::is_same_v<T, Object>) {
            if (!object && component) object = &component->GetObject();
            Set(object);
            return object != nullptr;
        } else {
            T* t = component ? dynamic_cast<T*>(component) : nullptr;
            if (!t && object) t = object->GetComponent<T>();
            Set(t);
            return t != nullptr;
        }
    }
    void Clear() override { Set(nullptr); }
    Object* TargetObject() const override {
        if constexpr (std::is_same_v<T, Object>) return Get();
        else return Get() ? &Get()->GetObject() : nullptr;
    }
    Component* TargetComponent() const override {
        if constexpr (std::is_same_v<T, Object>) return nullptr;
        else return Get();
    }
    const char* ExpectedType() const override {
        if constexpr (std::is_same_v<T, Object>) return "Object";
        else if constexpr (requires { T::TYPE_NAME; }) return T::TYPE_NAME;
        else return "Component";
    }

private:
    T* _target = nullptr;
    std::shared_ptr<LifeToken> _token;
};

} // namespace lw
