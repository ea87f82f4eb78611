#pragma once
// The registry of component types by name; scene files create components through it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Component;

class ComponentRegistry final {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const char* name, Factory factory);
    template <class T> static bool Register() {
        return Register(T::TYPE_NAME, [] { return std::make_unique<T>(); });
    }
    /// A new component of the named type, or null when none is registered.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
};

/// One line per component type, in its source file: LW_REGISTER_COMPONENT(GuideView);
#define LW_REGISTER_COMPONENT(T)                                                                                     \
    [[maybe_unused]] static const bool lw_registered_##T = ::lw::ComponentRegistry::Register<T>()

} // namespace lw
