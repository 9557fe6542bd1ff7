/*
 * Returns the player to the title on any sign that the interstitial is over or will not come. Init
 * subscribes to the ad events and fades the level music out; after that the close, completion,
 * failure and time-out handlers all make the same scene change.
 */
#include "ads/InterstitialScene.hpp"

#include "ads/AdMobAdController.hpp"
#include "core/events/AdEvents.hpp"
#include "core/main/GameContext.hpp"

namespace vorlix {

void InterstitialScene::Init() {
    AdScene::Init();
    addListeners();
    if (GameContext* main = GameContext::In(GetEngine())) main->FadeOutSound(SoundType::LEVEL_MUSIC, ADVERT_MUSIC_FADE);
}

void InterstitialScene::addListeners() {
    AdScene::addListeners();
    AdEvents& ads = AdEvents::Of(*eventCenter);
    listeners.Add(ads.OnAdClosed, this, &InterstitialScene::OnAdClosed);
    listeners.Add(ads.OnInterstitialCompleted, this, &InterstitialScene::OnInterstitialCompleted);
    listeners.Add(ads.OnRewardedAdCompleted, this, &InterstitialScene::OnRewardedAdCompleted);
}

void InterstitialScene::CloseClicked() {
    // The placement goes first, so that an advert still loading cannot open over the title.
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
