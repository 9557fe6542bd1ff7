#pragma once

#include "engine/ads/AdPlacementKind.hpp"

#include <string>

namespace vorlix {

/// The settings of one placement name: its kind, whether it loads by itself once the SDK is
/// initialised, and the ad service's unit identifier on each platform.
struct AdPlacementConfig {
    std::string Name;
    AdPlacementKind Kind = AdPlacementKind::Interstitial;
    bool AutoLoad = true;
    std::string AndroidAdUnitId;
    std::string IosAdUnitId;

    const std::string& AdUnitId(bool isIOS) const { return isIOS ? IosAdUnitId : AndroidAdUnitId; }
};

} // namespace vorlix
