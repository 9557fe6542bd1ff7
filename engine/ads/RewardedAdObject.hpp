#pragma once

#include "engine/ads/AdPlacementObject.hpp"

namespace vorlix {

/// A rewarded placement: a full-screen advert that grants a reward when watched to its end.
class RewardedAdObject : public AdPlacementObject {
public:
    /// The player has earned the reward (it may come before or after OnAdClosed).
    AdCallback<const AdReward&> OnUserEarnedReward;

    AdPlacementKind Kind() const override { return AdPlacementKind::Rewarded; }
    /// Shows the advert full screen if it has loaded; otherwise nothing happens.
    void ShowIfLoaded() { showIfLoaded(); }

protected:
    void deliverReward(const AdReward& reward) override { OnUserEarnedReward.Invoke(reward); }
    const AdCallback<const AdReward&>* rewardCallback() const override { return &OnUserEarnedReward; }
};

} // namespace vorlix
