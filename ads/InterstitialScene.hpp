#pragma once

#include "ads/AdScene.hpp"
#include "core/types/AdType.hpp"

namespace vorlix {

/// The interstitial screen: its sub-scene brings the interstitial placement, so the advert
/// loads as the screen does; the first sign that the advert is over or will not come (closed,
/// failed, left, timed out) returns to the title. While it loads, the close control (and the
/// back key) returns to the title too, giving the advert up: a service that never answers does
/// not keep the player waiting.
class InterstitialScene : public AdScene {
public:
    void Init() override;
    void CloseClicked();

    void OnAdClosed(AdType type);
    void OnInterstitialCompleted();
    void OnRewardedAdCompleted(bool isRewarded);

protected:
    void addListeners() override;
    void onAdLoadTimeout() override;
};

} // namespace vorlix
