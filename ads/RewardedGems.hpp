#pragma once

#include "ads/AdScene.hpp"
#include "core/types/AdType.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Routine.hpp"

#include <string>

namespace vorlix {

class Text;

/// The rewarded-gems screen: its sub-scene brings the gems placement; a reward above 0 earns
/// Main::GEMS_PER_REWARDED_AD gems as soon as both the reward and the close have come (the
/// reward may follow the close by up to a second), and the screen shows the "+200" flying into
/// the gem count before the shop returns; without a reward the shop returns a second after
/// the close.
/// The player is never kept waiting for nothing: an advert that fails before it opens returns
/// to the shop at once, and the close control (or the back key) returns at any time before the
/// advert covers the screen. Only an advert that has opened counts as the offer taken.
class RewardedGems : public AdScene {
public:
    /// Loading indicator, visible until the advert has loaded; set by the setup.
    Ref<GameObject> LoadingIcon;
    /// Shown when the gems are granted: the gem count, first as it was, and the gain, whose
    /// Animator state REWARD_STATE carries it into the count in REWARD_FLIGHT_SECONDS.
    GameObject* RewardCard = nullptr;
    Text* RewardGemCount = nullptr;
    Text* RewardGain = nullptr;
    static constexpr const char* REWARD_STATE = "Reward";
    static constexpr double REWARD_FLIGHT_SECONDS = 0.6;
    /// How long the new count shows before the shop returns.
    static constexpr double REWARD_HOLD_SECONDS = 0.5;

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

protected:
    void addListeners() override;
    void onAdLoadTimeout() override;

private:
    void onRewardCountdownCompleted();
    /// Grants the gems once, shows them arrive, then returns to the shop.
    void grantReward();
    Routine showReward(int before, int after);
    void gotoShop();

    bool isRewarded = false;
    bool isAdOpened = false;
    bool isAdClosed = false;
    bool isGranted = false;
    // Set once the shop has been asked for: the sub-scene goes at the next frame.
    bool isLeaving = false;
};

} // namespace vorlix
