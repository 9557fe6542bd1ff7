/*
 * Shows the interstitial and goes to the title on whichever comes first: the advert closing, a
 * completion event, the time-out or the player's close click. Init subscribes to the bus, and each
 * handler ignores its arguments because every outcome leads to the same scene.
 */
#include "ads/InterstitialScene.hpp"

#include "ads/AdMobAdController.hpp"
#include "core/events/EventCenter.hpp"

namespace vorlix {

void InterstitialScene::Init() {
    AdScene::Init();
    addListeners();
}

void InterstitialScene::addListeners() {
    AdScene::addListeners();
    listeners.Add(eventCenter->OnAdClosed, this, &InterstitialScene::OnAdClosed);
    listeners.Add(eventCenter->OnInterstitialCompleted, this, &InterstitialScene::OnInterstitialCompleted);
    listeners.Add(eventCenter->OnRewardedAdCompleted, this, &InterstitialScene::OnRewardedAdCompleted);
}

void InterstitialScene::CloseClicked() {
    // Comes before the scene change, so an advert that answers late cannot open over the title.
    AdMobAdController::DiscardPlacements(gameObject());
    GotoScene(SceneType::Title, false);
}

void InterstitialScene::OnAdClosed(AdType) { GotoScene(SceneType::Title, false); }

void InterstitialScene::OnInterstitialCompleted() { GotoScene(SceneType::Title, false); }

void InterstitialScene::OnRewardedAdCompleted(bool) { GotoScene(SceneType::Title, false); }

void InterstitialScene::onAdLoadTimeout() {
    // Raises OnAdError first, while this screen is still the current one.
    AdScene::onAdLoadTimeout();
    GotoScene(SceneType::Title, false);
}

} // namespace vorlix
