#pragma once
// Reflection: a component declares its fields once, by name, in Reflect(Reflector&). The same declaration
// loads scenes, copies templates and live objects, and feeds the inspector.
//
//   void Reflect(Reflector& r) override { r.Field("speed", speed); r.Field("target", target); }
//
// Field kinds: bool, int, int64, float, double, std::string, Vec2, Vec3, Vec4, Color, enums (by name or
// number, names through LW_ENUM_NAMES), std::vector of any kind, nested records (types with a Reflect member)
// and Ref<T> to objects or components of the same scene or template.

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace lw {

struct EnumEntry {
    const char* name;
    int value;
};

/// Specialise through LW_ENUM_NAMES to give an enum's names to scene files.
template <class E> struct EnumNames {
    static std::span<const EnumEntry> Entries() { return {}; }
};

#define LW_ENUM_NAMES(E, ...)                                                                                        \
    template <> struct lw::EnumNames<E> {                                                                           \
        static std::span<const lw::EnumEntry> Entries() {                                                           \
            static const lw::EnumEntry entries[] = {__VA_ARGS__};                                                   \
            return entries;                                                                                          \
        }                                                                                                            \
    }

/// Name of an enum value, or null when it has none.
template <class E> const char* EnumName(E value) {
    for (auto& e : EnumNames<E>::Entries())
        if (e.value == static_cast<int>(value)) return e.name;
    return nullptr;
}

class Reflector;
template <class T>
concept Reflectable = requires(T& t, Reflector& r) { t.Reflect(r); };

class Reflector {
public:
    virtual ~Reflector() = default;
    virtual bool IsReading() const = 0;

    // Primitive visits; a null name means the current array element.
    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, int64_t& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, double& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vec2& v) = 0;
    virtual void Visit(const char* name, Vec3& v) = 0;
    virtual void Visit(const char* name, Vec4& v) = 0;
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void VisitEnum(const char* name, int& v, std::span<const EnumEntry> names) = 0;
    virtual void VisitRef(const char* name, RefBase& ref) = 0;

    /// Enters a nested record; false when it is absent (reading) so the record keeps its defaults.
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;
    /// Enters an array; returns the element count to visit (the stored count when reading).
    virtual size_t BeginArray(const char* name, size_t currentSize) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;

    template <class T> void Field(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int v = static_cast<int>(value);
            VisitEnum(name, v, EnumNames<T>::Entries());
            value = static_cast<T>(v);
        } else if constexpr (std::is_base_of_v<RefBase, T>) {
            VisitRef(name, value);
        } else if constexpr (Reflectable<T>) {
            if (BeginRecord(name)) {
                value.Reflect(*this);
                EndRecord();
            }
        } else if constexpr (IsVector<T>::value) {
            size_t n = BeginArray(name, value.size());
            if (IsReading()) value.resize(n);
            for (size_t i = 0; i < n && i < value.size(); ++i) {
                BeginElement(i);
                ElementField(value, i);
                EndElement();
            }
            EndArray();
        } else {
            Visit(name, value);
        }
    }

private:
    template <class T> struct IsVector : std::false_type {};
    template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class V> void ElementField(V& vec, size_t i) {
        if constexpr (std::is_same_v<V, std::vector<bool>>) {
            bool b = vec[i];
            Field(nullptr, b);
            vec[i] = b;
        } else {
            Field(nullptr, vec[i]);
        }
    }
};

} // namespace lw
