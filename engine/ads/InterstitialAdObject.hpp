#pragma once

#include "engine/ads/AdPlacementObject.hpp"

namespace vorlix {

/// An interstitial placement: a full-screen advert between two screens.
class InterstitialAdObject : public AdPlacementObject {
public:
    AdPlacementKind Kind() const override { return AdPlacementKind::Interstitial; }
    /// Shows the advert full screen if it has loaded; otherwise nothing happens.
    void ShowIfLoaded() { showIfLoaded(); }
};

} // namespace vorlix
