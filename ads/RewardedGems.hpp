#pragma once

#include "ads/AdScene.hpp"
#include "core/types/AdType.hpp"
#include "platform/scene/Object.hpp"

#include <string>

namespace vorlix {

/// The rewarded-gems screen: its sub-scene brings the gems placement; a reward above 0 earns
/// Main::GEMS_PER_REWARDED_AD gems one second after the advert closes, then the shop returns.
/// It does not listen for failures: an advert that never comes is waited out by the time-out.
class RewardedGems : public AdScene {
public:
    /// Loading indicator, visible until the advert has loaded; set by the setup.
    Ref<GameObject> LoadingIcon;

    void Init() override;

    void OnAdLoaded(AdType type);
    void OnUserEarnedReward(const std::string& type, double amount);
    void OnAdClosed(AdType type);

    bool IsRewarded() const { return isRewarded; }

protected:
    void addListeners() override;
    void removeListeners() override;
    void onAdLoadTimeout() override;

private:
    void onRewardCountdownCompleted();

    bool isRewarded = false;
};

} // namespace vorlix
