/*
 * Reports a funnel step only when its number is higher than the last one saved in storage, then
 * saves the new number. Progress thus moves forward only, and repeated steps are logged and
 * dropped.
 */
#include "game/core/TrackFunnelStep.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/core/TrackingService.h"
#include "game/state/StorageService.h"

namespace lw {

static constexpr const char* LAST_FUNNEL_STEP_ID = "TrackingLastFunnelStep";

// Only this command writes the value; anything that is not a decimal integer counts as nothing tracked yet.
static int ParseStoredStep(const std::optional<std::string>& text) {
    if (!text) return -1;
    int value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must parse: "12" gives 12, but "12abc" stops early and gives -1, which lets
    // step 0 through.
    return ec == std::errc() && end == text->data() + text->size() ? value : -1;
}

void TrackFunnelStep::Execute() {
    const FunnelStep* step = evt->Data<FunnelStep>();
    if (!step) {
        Log::Error("[TrackFunnelStep] Missing funnel step");
        return;
    }
    auto& storage = Get<StorageService>();
    const int stored = ParseStoredStep(storage.Load(LAST_FUNNEL_STEP_ID));
    const std::string pair = "[" + step->name + ", " + std::to_string(step->number) + "]";
    // With 3 stored, steps 2 and 3 are ignored and 5 is tracked; a later 4 is then ignored too.
    if (stored < step->number) {
        Log::Info("[TrackFunnelStep] Tracking funnel step={0}", pair);
        Get<TrackingService>().TrackFunnel(step->name, step->number);
        storage.Save(LAST_FUNNEL_STEP_ID, std::to_string(step->number));
    } else {
        Log::Info("[TrackFunnelStep] Ignoring step={0} -> already tracked", pair);
    }
}

} // namespace lw
