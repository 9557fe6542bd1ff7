/*
 * Expands one macro list into the advertising part of the bus: the AdLoaded line, for example,
 * becomes the member OnAdLoaded, an Event<AdType>, and TriggerAdLoaded(type), which calls its
 * handlers before returning. A static_assert per line stops the build when the parameters and the
 * handler kind disagree. The list macro stays defined after the struct because EventCenter.hpp
 * splices it into VORLIX_EVENT_LIST.
 */
#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

#include <string>

namespace vorlix {

/// Advertising: placements, their callbacks and what the screens hear of them.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct AdEvents {
    // Both Of overloads return the EventCenter itself, seen as its AdEvents base, so handlers and
    // raises meet on the same events. Their bodies are in EventCenter.cpp, since that conversion
    // needs the complete EventCenter, which is only forward-declared here.
    VORLIX_EVENT_GROUP_ACCESS(AdEvents)

#define VORLIX_AD_EVENTS(X)                                                                                 \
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
    VORLIX_AD_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
