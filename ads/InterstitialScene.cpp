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
    eventCenter->OnAdClosed.Subscribe(this, &InterstitialScene::OnAdClosed);
    eventCenter->OnInterstitialCompleted.Subscribe(this, &InterstitialScene::OnInterstitialCompleted);
    eventCenter->OnRewardedAdCompleted.Subscribe(this, &InterstitialScene::OnRewardedAdCompleted);
}

void InterstitialScene::removeListeners() {
    AdScene::removeListeners();
    if (!eventCenter) return;
    eventCenter->OnAdClosed.Unsubscribe(this, &InterstitialScene::OnAdClosed);
    eventCenter->OnInterstitialCompleted.Unsubscribe(this, &InterstitialScene::OnInterstitialCompleted);
    eventCenter->OnRewardedAdCompleted.Unsubscribe(this, &InterstitialScene::OnRewardedAdCompleted);
}

void InterstitialScene::CloseClicked() {
    AdMobAdController::DiscardPlacements(gameObject());
    GotoScene(SceneType::Title, false);
}

void InterstitialScene::OnAdClosed(AdType) { GotoScene(SceneType::Title, false); }

void InterstitialScene::OnInterstitialCompleted() { GotoScene(SceneType::Title, false); }

void InterstitialScene::OnRewardedAdCompleted(bool) { GotoScene(SceneType::Title, false); }

void InterstitialScene::onAdLoadTimeout() {
    AdScene::onAdLoadTimeout();
    GotoScene(SceneType::Title, false);
}

} // namespace vorlix
