#include "ads/RewardedGems.hpp"

#include "core/events/EventCenter.hpp"
#include "core/main/Main.hpp"
#include "core/timer/Timer.hpp"

namespace vorlix {

void RewardedGems::Init() {
    AdScene::Init();
    addListeners();
}

void RewardedGems::addListeners() {
    AdScene::addListeners();
    eventCenter->OnAdLoaded.Subscribe(this, &RewardedGems::OnAdLoaded);
    eventCenter->OnUserEarnedReward.Subscribe(this, &RewardedGems::OnUserEarnedReward);
    eventCenter->OnAdClosed.Subscribe(this, &RewardedGems::OnAdClosed);
}

void RewardedGems::removeListeners() {
    AdScene::removeListeners();
    if (!eventCenter) return;
    eventCenter->OnAdLoaded.Unsubscribe(this, &RewardedGems::OnAdLoaded);
    eventCenter->OnUserEarnedReward.Unsubscribe(this, &RewardedGems::OnUserEarnedReward);
    eventCenter->OnAdClosed.Unsubscribe(this, &RewardedGems::OnAdClosed);
}

void RewardedGems::OnAdLoaded(AdType) {
    if (GameObject* icon = LoadingIcon.Get()) icon->SetActive(false);
}

void RewardedGems::OnUserEarnedReward(const std::string&, double amount) { isRewarded = amount > 0; }

void RewardedGems::OnAdClosed(AdType) {
    // The reward may still be on its way when the advert closes: give it a second.
    if (timer) timer->StartCountDown(1, [this] { onRewardCountdownCompleted(); });
}

void RewardedGems::onRewardCountdownCompleted() {
    if (isRewarded) eventCenter->TriggerAdjustGemCount(Main::GEMS_PER_REWARDED_AD);
    GotoScene(SceneType::Shop, false);
}

void RewardedGems::onAdLoadTimeout() {
    AdScene::onAdLoadTimeout();
    GotoScene(SceneType::Shop, false);
}

} // namespace vorlix
