#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

namespace vorlix {

/// The splash and its fade to black.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct SplashEvents {
    VORLIX_EVENT_GROUP_ACCESS(SplashEvents)

#define VORLIX_SPLASH_EVENTS(X)                                                                  \
    X(SplashCompleted, EventHandler, (), ())                                                     \
    X(FadeToBlackStart, BoolEventHandler, (bool isDestroyedOnComplete), (isDestroyedOnComplete)) \
    X(FadeToBlackCompleted, EventHandler, (), ())                                                \
    X(HideFadeToBlack, EventHandler, (), ())
    VORLIX_SPLASH_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
