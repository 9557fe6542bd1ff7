#include "core/events/EventCenter.hpp"

#include "platform/scene/Engine.hpp"

namespace vorlix {

EventCenter& EventCenter::Instance() { return Of(Engine::Current()); }

// Made with the engine's other services, and gone only after every scene's OnDestroy, so that
// handlers unsubscribing during shutdown still find it.
EventCenter& EventCenter::Of(Engine& engine) { return engine.Service<EventCenter>(); }

void EventCenter::TriggerChangeScene(SceneType type, bool isFadedOut) { OnChangeScene.Raise(type, isFadedOut); }

void EventCenter::TriggerReturnToPreviousScene() { OnReturnToPreviousScene.Raise(); }

void EventCenter::TriggerSplashCompleted() { OnSplashCompleted.Raise(); }

void EventCenter::TriggerFadeToBlackStart(bool isDestroyedOnComplete) { OnFadeToBlackStart.Raise(isDestroyedOnComplete); }

void EventCenter::TriggerFadeToBlackCompleted() { OnFadeToBlackCompleted.Raise(); }

void EventCenter::TriggerHideFadeToBlack() { OnHideFadeToBlack.Raise(); }

void EventCenter::TriggerAnimationCompleted(const std::string& endedEvent) { OnAnimationCompleted.Raise(endedEvent); }

void EventCenter::TriggerChangeCurrentLocation(int current) { OnChangeCurrentLocation.Raise(current); }

void EventCenter::TriggerLevelClicked() { OnLevelClicked.Raise(); }

void EventCenter::TriggerBlockFell() { OnBlockFell.Raise(); }

void EventCenter::TriggerNewHighScore(int value) { OnNewHighScore.Raise(value); }

void EventCenter::TriggerAddToTotalCount(int total, int matched) { OnAddToTotalCount.Raise(total, matched); }

void EventCenter::TriggerAdjustGemCount(int value) { OnAdjustGemCount.Raise(value); }

void EventCenter::TriggerUpdateSlowSpeedCount(int count) { OnUpdateSlowSpeedCount.Raise(count); }

void EventCenter::TriggerUpdateIncreaseSizeCount(int count) { OnUpdateIncreaseSizeCount.Raise(count); }

void EventCenter::TriggerUpdatePrecisionCount(int count) { OnUpdatePrecisionCount.Raise(count); }

void EventCenter::TriggerPostLevelUpdateCompleted() { OnPostLevelUpdateCompleted.Raise(); }

void EventCenter::TriggerShopTransaction(ShopItemType type, int quantity, int price) { OnShopTransaction.Raise(type, quantity, price); }

void EventCenter::TriggerToggleIsAudioOn() { OnToggleIsAudioOn.Raise(); }

void EventCenter::TriggerOpenLink(const std::string& type) { OnOpenLink.Raise(type); }

void EventCenter::TriggerRewardedAdAvailable(bool value) { OnRewardedAdAvailable.Raise(value); }

void EventCenter::TriggerLoadAd(AdType type) { OnLoadAd.Raise(type); }

void EventCenter::TriggerAdLoaded(AdType type) { OnAdLoaded.Raise(type); }

void EventCenter::TriggerAdLoadFailed(AdType type) { OnAdLoadFailed.Raise(type); }

void EventCenter::TriggerAdFailedToShow(AdType type) { OnAdFailedToShow.Raise(type); }

void EventCenter::TriggerAdOpening(AdType type) { OnAdOpening.Raise(type); }

void EventCenter::TriggerUserEarnedReward(const std::string& type, double amount) { OnUserEarnedReward.Raise(type, amount); }

void EventCenter::TriggerAdClosed(AdType type) { OnAdClosed.Raise(type); }

void EventCenter::TriggerAdLeavingApplication(AdType type) { OnAdLeavingApplication.Raise(type); }

void EventCenter::TriggerAdOpened() { OnAdOpened.Raise(); }

void EventCenter::TriggerInterstitialCompleted() { OnInterstitialCompleted.Raise(); }

void EventCenter::TriggerRewardedAdCompleted(bool isRewarded) { OnRewardedAdCompleted.Raise(isRewarded); }

void EventCenter::TriggerAdError() { OnAdError.Raise(); }

} // namespace vorlix
