#pragma once

// The bus's events, in their order, each once:
//   X(Name, HandlerKind, (parameters of the raise), (the same names, as arguments))
// gives the event `OnName`, whose handlers are of HandlerKind (EventHandlers.hpp), and its
// raise `TriggerName(parameters)`. A new event is one new line here.
#define VORLIX_EVENT_LIST(X)                                                                                \
    X(ChangeScene, SceneTypeBoolEventHandler, (SceneType type, bool isFadedOut), (type, isFadedOut))        \
    X(ReturnToPreviousScene, EventHandler, (), ())                                                          \
    X(SplashCompleted, EventHandler, (), ())                                                                \
    X(FadeToBlackStart, BoolEventHandler, (bool isDestroyedOnComplete), (isDestroyedOnComplete))            \
    X(FadeToBlackCompleted, EventHandler, (), ())                                                           \
    X(HideFadeToBlack, EventHandler, (), ())                                                                \
    X(AnimationCompleted, StringEventHandler, (const std::string& endedEvent), (endedEvent))                \
    X(ChangeCurrentLocation, IntEventHandler, (int current), (current))                                     \
    X(LevelClicked, EventHandler, (), ())                                                                   \
    X(BlockFell, EventHandler, (), ())                                                                      \
    X(NewHighScore, IntEventHandler, (int value), (value))                                                  \
    X(AddToTotalCount, IntIntEventHandler, (int total, int matched), (total, matched))                      \
    X(AdjustGemCount, IntEventHandler, (int value), (value))                                                \
    X(UpdatePowerUpCount, PowerUpCountEventHandler, (ShopItemType type, int count), (type, count))          \
    X(PostLevelUpdateCompleted, EventHandler, (), ())                                                       \
    X(ShopTransaction, ShopTransActionEventHandler, (ShopItemType type, int quantity, int price),           \
      (type, quantity, price))                                                                              \
    X(ToggleIsAudioOn, EventHandler, (), ())                                                                \
    X(OpenLink, StringEventHandler, (const std::string& type), (type))                                      \
    X(RewardedAdAvailable, BoolEventHandler, (bool value), (value))                                         \
    X(LoadAd, AdTypeEventHandler, (AdType type), (type))                                                    \
    X(AdLoaded, AdTypeEventHandler, (AdType type), (type))                                                  \
    X(AdLoadFailed, AdTypeEventHandler, (AdType type), (type))                                              \
    X(AdFailedToShow, AdTypeEventHandler, (AdType type), (type))                                            \
    X(AdOpening, AdTypeEventHandler, (AdType type), (type))                                                 \
    X(UserEarnedReward, StringDoubleEventHandler, (const std::string& type, double amount), (type, amount)) \
    X(AdClosed, AdTypeEventHandler, (AdType type), (type))                                                  \
    X(AdLeavingApplication, AdTypeEventHandler, (AdType type), (type))                                      \
    X(AdOpened, EventHandler, (), ())                                                                       \
    X(InterstitialCompleted, EventHandler, (), ())                                                          \
    X(RewardedAdCompleted, BoolEventHandler, (bool isRewarded), (isRewarded))                               \
    X(AdError, EventHandler, (), ())
