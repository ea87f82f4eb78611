/*
 * Binds "Type.Method" names to component functions and runs the calls a scene has wired to an
 * event. Registration fills a map; Invoke splits each call's method at the first dot, handles the
 * Object operations itself, looks the rest up through Find, and raises the code listeners last.
 */
#include "engine/core/SceneEvent.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace lw {

namespace {
// Created on first use, since Register runs from static initialisers in other source files, whose
// order is not fixed.
std::map<std::string, SceneMethods::Method, std::less<>>& Registry() {
    static std::map<std::string, SceneMethods::Method, std::less<>> registry;
    return registry;
}
} // namespace

bool SceneMethods::Register(const char* typeName, const char* methodName, Method method) {
    Registry()[std::string(typeName) + "." + methodName] = std::move(method);
    return true;
}

// Keys sharing a prefix sit together in the map, so the scan starts at typeName and stops at the
// first key without it. For "Robot", a key "RobotArm.Wave" passes the prefix test but fails on the
// dot.
const SceneMethods::Method* SceneMethods::Find(std::string_view typeName, std::string_view methodName) {
    auto& registry = Registry();
    for (auto it = registry.lower_bound(typeName); it != registry.end(); ++it) {
        std::string_view key = it->first;
        if (key.substr(0, typeName.size()) != typeName) break;
        if (key.size() == typeName.size() + 1 + methodName.size() && key[typeName.size()] == '.' &&
            key.substr(typeName.size() + 1) == methodName)
            return &it->second;
    }
    return nullptr;
}

void SceneCall::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("method", method);
    r.Field("value", value);
    r.Field("number", number);
}

void SceneEvent::Reflect(Reflector& r) {
    r.Field("calls", calls);
}

void SceneEvent::Invoke() {
    for (size_t i = 0; i < calls.size(); ++i) {
        SceneCall& call = calls[i];
        Object* target = call.target.Get();
        const std::string_view method = call.method;
        const size_t dot = method.find('.');
        if (!target || dot == std::string_view::npos) {
            Log::Warning("[SceneEvent] Call '{0}' has no target", call.method);
            continue;
        }
        const std::string_view type = method.substr(0, dot), name = method.substr(dot + 1);
        if (type == "Object") {
            if (name == "SetActive")
                target->SetActive(call.value);
            else if (name == "Toggle")
                target->SetActive(!target->ActiveSelf());
            else
                Log::Warning("[SceneEvent] Unknown object operation '{0}'", call.method);
            continue;
        }
        const SceneMethods::Method* fn = SceneMethods::Find(type, name);
        // Stays false when the method is unknown or the target has no live component whose
        // TypeName equals the type, so both cases end in the one warning.
        bool ran = false;
        if (fn)
            for (auto& c : target->Components())
                if (!c->IsPendingDestroy() && type == c->TypeName()) {
                    (*fn)(*c, call);
                    ran = true;
                }
        if (!ran) Log::Warning("[SceneEvent] '{0}' found nothing to call on '{1}'", call.method, target->Name());
    }
    listeners.Raise();
}

} // namespace lw
