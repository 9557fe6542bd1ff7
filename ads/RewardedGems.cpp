#include "ads/RewardedGems.hpp"

#include "ads/AdMobAdController.hpp"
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
    listeners.Add(eventCenter->OnAdLoaded, this, &RewardedGems::OnAdLoaded);
    listeners.Add(eventCenter->OnUserEarnedReward, this, &RewardedGems::OnUserEarnedReward);
    listeners.Add(eventCenter->OnAdClosed, this, &RewardedGems::OnAdClosed);
    listeners.Add(eventCenter->OnAdOpened, this, &RewardedGems::OnAdOpened);
    listeners.Add(eventCenter->OnRewardedAdCompleted, this, &RewardedGems::OnRewardedAdCompleted);
}

void RewardedGems::OnAdLoaded(AdType) {
    if (GameObject* icon = LoadingIcon.Get()) icon->SetActive(false);
}

void RewardedGems::OnAdOpened() {
    if (isLeaving || isAdOpened) return;
    isAdOpened = true;
    // The offer counts as taken only now: an advert that never showed costs the player nothing.
    if (Main* main = Main::Instance()) main->SetGemsRewardViewed();
}

void RewardedGems::OnUserEarnedReward(const std::string&, double amount) { isRewarded = amount > 0; }

void RewardedGems::OnAdClosed(AdType) {
    if (isLeaving || isAdClosed) return;
    isAdClosed = true;
    // The reward may still be on its way when the advert closes: give it a second.
    if (timer) {
        timer->StartCountDown(1, [this] { onRewardCountdownCompleted(); });
    } else {
        onRewardCountdownCompleted();
    }
}

void RewardedGems::OnRewardedAdCompleted(bool) {
    if (isAdOpened) return;
    gotoShop();
}

void RewardedGems::CloseClicked() {
    if (isAdOpened) return;
    gotoShop();
}

void RewardedGems::onRewardCountdownCompleted() {
    if (isLeaving) return;
    if (isRewarded) eventCenter->TriggerAdjustGemCount(Main::GEMS_PER_REWARDED_AD);
    if (Main* main = Main::Instance(); main && isRewarded) main->PlaySound(SoundType::GEMS_REWARDED);
    gotoShop();
}

void RewardedGems::onAdLoadTimeout() {
    AdScene::onAdLoadTimeout();
    gotoShop();
}

void RewardedGems::gotoShop() {
    if (isLeaving) return;
    isLeaving = true;
    // Given up: an advert answering before the sub-scene goes must not open over the shop.
    AdMobAdController::DiscardPlacements(gameObject());
    GotoScene(SceneType::Shop, false);
}

} // namespace vorlix
