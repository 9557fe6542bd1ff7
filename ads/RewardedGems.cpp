/*
 * Pays gems for a watched advert, in whichever order its reward and its close arrive. The event
 * handlers record what has happened in a few flags, and grantReward runs once both the reward and
 * the close are known. It raises the gem event and starts a routine that animates the gain and
 * then leaves. Every way out goes through gotoShop, which acts only once.
 */
#include "ads/RewardedGems.hpp"

#include "ads/AdMobAdController.hpp"
#include "core/data/GameData.hpp"
#include "core/events/AdEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/main/GameContext.hpp"
#include "core/timer/Timer.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"

#include <string>

namespace vorlix {

void RewardedGems::Init() {
    AdScene::Init();
    addListeners();
}

void RewardedGems::addListeners() {
    AdScene::addListeners();
    listeners.Add(AdEvents::Of(*eventCenter).OnAdLoaded, this, &RewardedGems::OnAdLoaded);
    listeners.Add(AdEvents::Of(*eventCenter).OnUserEarnedReward, this, &RewardedGems::OnUserEarnedReward);
    listeners.Add(AdEvents::Of(*eventCenter).OnAdClosed, this, &RewardedGems::OnAdClosed);
    listeners.Add(AdEvents::Of(*eventCenter).OnAdOpened, this, &RewardedGems::OnAdOpened);
    listeners.Add(AdEvents::Of(*eventCenter).OnRewardedAdCompleted, this, &RewardedGems::OnRewardedAdCompleted);
}

void RewardedGems::OnAdLoaded(AdType) {
    if (GameObject* icon = LoadingIcon.Get()) icon->SetActive(false);
}

void RewardedGems::OnAdOpened() {
    if (isLeaving || isAdOpened) return;
    isAdOpened = true;
    // The offer counts as taken only now: an advert that never showed costs the player nothing.
    if (GameContext* main = GameContext::In(GetEngine())) main->SetGemsRewardViewed();
}

void RewardedGems::OnUserEarnedReward(const std::string&, double amount) {
    // Only the sign of the amount matters: a reward of 1 and one of 50 both earn
    // GEMS_PER_REWARDED_AD.
    isRewarded = amount > 0;
    // Before the close this only leaves the flag for OnAdClosed to find. After it, the gems are
    // paid at once, without waiting for the countdown to end.
    if (isRewarded && isAdClosed) grantReward();
}

void RewardedGems::OnAdClosed(AdType) {
    if (isLeaving || isAdClosed) return;
    isAdClosed = true;
    if (isRewarded) {
        grantReward();
        return;
    }
    // The reward may still be on its way when the advert closes: give it a second, showing
    // the gem count it would go to (where the shop shows it) rather than an empty screen.
    if (GameObject* icon = LoadingIcon.Get()) icon->SetActive(false);
    if (GameContext* main = GameContext::In(GetEngine()); main && main->HasData() && RewardGemCount) {
        RewardGemCount->SetText(std::to_string(main->Data().User().GemCount));
    }
    if (RewardCard) RewardCard->SetActive(true);
    if (timer) {
        timer->StartCountDown(1, [this] { onRewardCountdownCompleted(); });
    } else {
        // Without a Timer there is no second of grace, and the shop returns at once.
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
    // A late reward may have been paid while the countdown ran; showReward then leaves for the
    // shop itself, and going there now would cut it short.
    if (isLeaving || isGranted) return;
    if (isRewarded) {
        grantReward();
        return;
    }
    gotoShop();
}

void RewardedGems::grantReward() {
    if (isLeaving || isGranted) return;
    // Set before the event goes out, so that nothing it sets off can pay a second time.
    isGranted = true;
    GameContext* main = GameContext::In(GetEngine());
    // The count is read on both sides of the event, so the gain shown is the change really made:
    // 350 before and 550 after give "+200". Without game data both are 0.
    const int before = main && main->HasData() ? main->Data().User().GemCount : 0;
    ProgressEvents::Of(*eventCenter).TriggerAdjustGemCount(GameContext::GEMS_PER_REWARDED_AD);
    if (main) main->PlaySound(SoundType::GEMS_REWARDED);
    const int after = main && main->HasData() ? main->Data().User().GemCount : before;
    StartRoutine(showReward(before, after));
}

// Holds the old count during the flight of 0.6 seconds, then shows the new one for 0.5, so the
// shop returns about 1.1 seconds after the grant. The numbers are passed by value because the
// routine outlives the call that starts it.
Routine RewardedGems::showReward(int before, int after) {
    if (GameObject* icon = LoadingIcon.Get()) icon->SetActive(false);
    if (RewardGemCount) RewardGemCount->SetText(std::to_string(before));
    if (RewardGain) RewardGain->SetText(std::string("+").append(std::to_string(after - before)));
    if (RewardCard) RewardCard->SetActive(true);
    if (RewardGain) {
        if (auto* animator = RewardGain->GetComponent<Animator>()) animator->Play(REWARD_STATE);
    }
    co_await WaitSeconds{REWARD_FLIGHT_SECONDS};
    if (RewardGemCount) {
        RewardGemCount->SetText(std::to_string(after));
        if (auto* animator = RewardGemCount->GetComponent<Animator>()) animator->Play(REWARD_STATE);
    }
    co_await WaitSeconds{REWARD_HOLD_SECONDS};
    gotoShop();
}

void RewardedGems::onAdLoadTimeout() {
    AdScene::onAdLoadTimeout();
    gotoShop();
}

void RewardedGems::gotoShop() {
    if (isLeaving) return;
    // Set first, so that any handler running after this point finds the screen already leaving.
    isLeaving = true;
    // Given up: an advert answering before the sub-scene goes must not open over the shop.
    AdMobAdController::DiscardPlacements(gameObject());
    GotoScene(SceneType::Shop, false);
}

} // namespace vorlix
