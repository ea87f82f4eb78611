/*
 * Plain data in two nested groups, one for light and wisps and one for adaptive difficulty; each
 * field has a default, so a new Configuration can be used without loading anything.
 */
#pragma once
// Configuration: the gameplay tuning values, fixed when it is built.

namespace lw {

struct Configuration {
    struct Settings {
        // Easy lies 4 above this default and hard 4 below.
        float defaultLightDuration = 14;
        float easyLightDuration = 18;
        float hardLightDuration = 10;
        float collectibleWispsLightStrength = 1;
        float collectSpotAttractionAgressivity = 1;
        float collectSpotAttractionRadius = 4;
    };
    struct AdaptiveDifficulty {
        bool useAdaptiveDifficulty = true;
        int minimumAmountRetries = 2;
        int minimumAmountRetriesGuaranteed = 10;
        int amountWispsToBoost = 2;
        float lightBoostIncrement = 0.05f;
        float maximumTotalRecharge = 1.2f;
    };

    Settings settings;
    AdaptiveDifficulty adaptiveDifficulty;
};

} // namespace lw
