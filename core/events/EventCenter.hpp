#pragma once

#include "core/events/Event.hpp"
#include "core/events/EventHandlers.hpp"

#include <string>

namespace vorlix {

class Engine;

/// The game's single event bus: 33 named events, each an ordered list of handlers.
/// Subscribe with `EventCenter::Instance().OnBlockFell.Subscribe(this, &LevelScene::OnBlockFell)`,
/// unsubscribe with the same object and member function, raise with `TriggerBlockFell()`.
/// A raise is synchronous, calls the handlers in subscription order and may nest.
class EventCenter {
public:
    /// The bus of the running engine (Engine::Current()), created on first use and never replaced
    /// while that engine lives.
    static EventCenter& Instance();
    /// The bus of a given engine.
    static EventCenter& Of(Engine& engine);

    EventCenter(const EventCenter&) = delete;
    EventCenter& operator=(const EventCenter&) = delete;

    // The events; each one's handler kind is its `Event<...>::Handler` (see EventHandlers.hpp).
    Event<SceneType, bool> OnChangeScene;
    Event<> OnReturnToPreviousScene;
    Event<> OnSplashCompleted;
    Event<bool> OnFadeToBlackStart;
    Event<> OnFadeToBlackCompleted;
    Event<> OnHideFadeToBlack;
    Event<const std::string&> OnAnimationCompleted;
    Event<int> OnChangeCurrentLocation;
    Event<> OnLevelClicked;
    Event<> OnBlockFell;
    Event<int> OnNewHighScore;
    Event<int, int> OnAddToTotalCount;
    Event<int> OnAdjustGemCount;
    Event<int> OnUpdateSlowSpeedCount;
    Event<int> OnUpdateIncreaseSizeCount;
    Event<int> OnUpdatePrecisionCount;
    Event<> OnPostLevelUpdateCompleted;
    Event<ShopItemType, int, int> OnShopTransaction;
    Event<> OnToggleIsAudioOn;
    Event<const std::string&> OnOpenLink;
    Event<bool> OnRewardedAdAvailable;
    Event<AdType> OnLoadAd;
    Event<AdType> OnAdLoaded;
    Event<AdType> OnAdLoadFailed;
    Event<AdType> OnAdFailedToShow;
    Event<AdType> OnAdOpening;
    Event<const std::string&, double> OnUserEarnedReward;
    Event<AdType> OnAdClosed;
    Event<AdType> OnAdLeavingApplication;
    Event<> OnAdOpened;
    Event<> OnInterstitialCompleted;
    Event<bool> OnRewardedAdCompleted;
    Event<> OnAdError;

    void TriggerChangeScene(SceneType type, bool isFadedOut);
    void TriggerReturnToPreviousScene();
    void TriggerSplashCompleted();
    void TriggerFadeToBlackStart(bool isDestroyedOnComplete);
    void TriggerFadeToBlackCompleted();
    void TriggerHideFadeToBlack();
    void TriggerAnimationCompleted(const std::string& endedEvent);
    void TriggerChangeCurrentLocation(int current);
    void TriggerLevelClicked();
    void TriggerBlockFell();
    void TriggerNewHighScore(int value);
    void TriggerAddToTotalCount(int total, int matched);
    void TriggerAdjustGemCount(int value);
    void TriggerUpdateSlowSpeedCount(int count);
    void TriggerUpdateIncreaseSizeCount(int count);
    void TriggerUpdatePrecisionCount(int count);
    void TriggerPostLevelUpdateCompleted();
    void TriggerShopTransaction(ShopItemType type, int quantity, int price);
    void TriggerToggleIsAudioOn();
    void TriggerOpenLink(const std::string& type);
    void TriggerRewardedAdAvailable(bool value);
    void TriggerLoadAd(AdType type);
    void TriggerAdLoaded(AdType type);
    void TriggerAdLoadFailed(AdType type);
    void TriggerAdFailedToShow(AdType type);
    void TriggerAdOpening(AdType type);
    void TriggerUserEarnedReward(const std::string& type, double amount);
    void TriggerAdClosed(AdType type);
    void TriggerAdLeavingApplication(AdType type);
    void TriggerAdOpened();
    void TriggerInterstitialCompleted();
    void TriggerRewardedAdCompleted(bool isRewarded);
    void TriggerAdError();

private:
    friend class Engine; // each engine makes its own bus
    EventCenter() = default;
};

} // namespace vorlix
