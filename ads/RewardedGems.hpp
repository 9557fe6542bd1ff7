#pragma once

#include "ads/AdScene.hpp"
#include "core/types/AdType.hpp"
#include "platform/scene/Object.hpp"

#include <string>

namespace vorlix {

/// The rewarded-gems screen: its sub-scene brings the gems placement; a reward above 0 earns
/// Main::GEMS_PER_REWARDED_AD gems one second after the advert closes, then the shop returns.
/// The player is never kept waiting for nothing: an advert that fails before it opens returns
/// to the shop at once, and the close control (or the back key) returns at any time before the
/// advert covers the screen. Only an advert that has opened counts as the offer taken.
class RewardedGems : public AdScene {
public:
    /// Loading indicator, visible until the advert has loaded; set by the setup.
    Ref<GameObject> LoadingIcon;

    void Init() override;

    void OnAdLoaded(AdType type);
    void OnAdOpened();
    void OnUserEarnedReward(const std::string& type, double amount);
    void OnAdClosed(AdType type);
    /// Before the advert has opened: back to the shop without gems. Once it is open (the player
    /// may only have left the app through it), its close decides.
    void OnRewardedAdCompleted(bool isRewarded);
    /// Back to the shop without gems, giving the advert up.
    void CloseClicked();

    bool IsRewarded() const { return isRewarded; }

protected:
    void addListeners() override;
    void onAdLoadTimeout() override;

private:
    void onRewardCountdownCompleted();
    void gotoShop();

    bool isRewarded = false;
    bool isAdOpened = false;
    bool isAdClosed = false;
    // Set once the shop has been asked for: the sub-scene goes at the next frame.
    bool isLeaving = false;
};

} // namespace vorlix
