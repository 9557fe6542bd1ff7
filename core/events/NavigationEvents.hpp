#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

namespace vorlix {

/// Screen changes: a screen asks for another, or to go back.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct NavigationEvents {
    VORLIX_EVENT_GROUP_ACCESS(NavigationEvents)

#define VORLIX_NAVIGATION_EVENTS(X)                                                                  \
    X(ChangeScene, SceneTypeBoolEventHandler, (SceneType type, bool isFadedOut), (type, isFadedOut)) \
    X(ReturnToPreviousScene, EventHandler, (), ())
    VORLIX_NAVIGATION_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
