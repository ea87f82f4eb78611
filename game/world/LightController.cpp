/*
 * Holds the light reserve and changes it along three paths: Update drains it by elapsed time, the
 * AddLightValue overloads refill it through AddLightValueInternal, and RemoveLightValue subtracts
 * from it. The drain runs when StartLightUpdate has been called and deductLight is true.
 * RemoveLightValue raises no event, so a reserve it empties is reported by the next draining
 * Update.
 */
#include "game/world/LightController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace lw {

LW_REGISTER_COMPONENT(LightController);

namespace {

// A NaN amount (bad scene data) would poison the reserve for good: it would never drain to 0 again.
bool IgnoredAmount(float value, const char* method) {
    if (!std::isnan(value)) return false;
    Log::Warning("[LightController::{0}] Ignoring light value={1}", method, value);
    return true;
}

} // namespace

void LightController::Reflect(Reflector& r) {
    r.Field("deductLight", deductLight);
    r.Field("lightDeduction", lightDeduction);
    r.Field("currentLightValue", currentLightValue);
}

void LightController::Update() {
    if (_drainStarted && deductLight) {
        // The floor of 0 is applied before the test, so the event goes out in the same frame the
        // reserve runs dry.
        _lightValue = std::max(_lightValue - lightDeduction * Time::DeltaTime(), 0.0f);
        if (_lightValue <= 0) onLightRanOut.Raise();
    }
    currentLightValue = _lightValue;
}

void LightController::StartLightUpdate() {
    _drainStarted = true;
}

void LightController::SetLightDuration(float duration) {
    // The negated test also catches NaN, for which the comparison is false.
    if (!(duration > 0)) {
        Log::Warning("[LightController::SetLightDuration] Ignoring light duration={0}", duration);
        return;
    }
    lightDeduction = 1.0f / duration;
}

void LightController::AddLightValue(float value) {
    AddLightValue(value, 1.0f);
}

void LightController::AddLightValue(float value, float maxCharge) {
    if (IgnoredAmount(value, "AddLightValue")) return;
    AddLightValueInternal(Clamp(_lightValue + value, 0.0f, maxCharge));
}

void LightController::AddLightValueInternal(float newLightValue) {
    // Handlers see the reserve before the refill and get the new value as their argument.
    onLightRecharge.Raise(newLightValue);
    _lightValue = newLightValue;
}

void LightController::RemoveLightValue(float value) {
    if (_lightValue < 0 || IgnoredAmount(value, "RemoveLightValue")) return;
    Log::Info("[LightController::RemoveLightValue] Removing light value={0}", value);
    // The upper bound is the current reserve, so a negative value cannot refill it: 0.3 minus -0.2
    // gives 0.5, which is clamped back to 0.3.
    _lightValue = Clamp(_lightValue - value, 0.0f, _lightValue);
}

} // namespace lw
