#pragma once
// SceneEvent: a list of operations a scene wires to a happening ("when the guide enters, wake the robot"),
// plus handlers added by code. Each call names a target object and an operation "Type.Method": a scene method
// registered by a component type (LW_SCENE_METHOD, or LW_SCENE_METHOD_FLOAT for one that takes `number`), run on the
// target's components of that type, or one of the object's own operations "Object.SetActive" (with `value`) and
// "Object.Toggle".
//
//   "onTriggerEnter": {"calls": [{"target": 12, "method": "RobotController.WakeUp"}]}

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace lw {

class Reflector;

struct SceneCall {
    Ref<Object> target;
    std::string method;
    /// The argument of operations that take a switch (Object.SetActive).
    bool value = true;
    /// The argument of operations that take a number.
    float number = 0;
    void Reflect(Reflector& r);
};

class SceneEvent final {
public:
    std::vector<SceneCall> calls;
    /// Handlers added by code; they run after the scene's calls.
    Event<> listeners;

    void Reflect(Reflector& r);
    /// Runs every call in order, then the code handlers. A call whose target is gone or has no such operation
    /// is skipped with a warning.
    void Invoke();
};

/// Operations without arguments that scene events may call, registered per component type.
class SceneMethods final {
public:
    using Method = std::function<void(Component&, const SceneCall&)>;
    static bool Register(const char* typeName, const char* methodName, Method method);
    /// The registered operation, or null.
    static const Method* Find(std::string_view typeName, std::string_view methodName);
};

/// One line per scene-callable operation, in the type's source file: LW_SCENE_METHOD(RobotController, WakeUp);
#define LW_SCENE_METHOD(T, M)                                                                                          \
    [[maybe_unused]] static const bool lw_scene_method_##T##_##M = ::lw::SceneMethods::Register(                       \
        #T, #M, [](::lw::Component& c, const ::lw::SceneCall&) { static_cast<T&>(c).M(); })
#define LW_SCENE_METHOD_FLOAT(T, M)                                                                                    \
    [[maybe_unused]] static const bool lw_scene_method_##T##_##M = ::lw::SceneMethods::Register(                       \
        #T, #M, [](::lw::Component& c, const ::lw::SceneCall& call) { static_cast<T&>(c).M(call.number); })

} // namespace lw
