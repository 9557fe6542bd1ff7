#pragma once

#include <cstddef>

namespace vorlix {

/// What the build the game runs as can do. The game asks these questions and never which
/// platform it runs on; AppEnvironment answers them for the build chosen at start.
struct Capabilities {
    /// The build the game behaves as (the --platform option).
    enum class Build { Android, Ios };

    /// The ads SDK serves adverts: the level's continue offer, the interstitial after some
    /// levels and the shop's rewarded gems exist.
    bool AdvertsAvailable = true;
    /// Which entry of the configuration's "rate" links is this build's store page.
    std::size_t RateLinkIndex = 0;
    /// The advertising service knows this build by its iOS ad units rather than its Android ones.
    bool UsesIosAdUnits = false;

    /// The Android build has adverts and rates on the first store link; the iOS build has no
    /// adverts and rates on the second.
    static constexpr Capabilities Of(Build build) {
        Capabilities capabilities;
        if (build == Build::Ios) {
            capabilities.AdvertsAvailable = false;
            capabilities.RateLinkIndex = 1;
            capabilities.UsesIosAdUnits = true;
        }
        return capabilities;
    }
};

} // namespace vorlix
