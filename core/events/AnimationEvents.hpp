#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

#include <string>

namespace vorlix {

/// Timed animation parameters that name an ended event.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct AnimationEvents {
    VORLIX_EVENT_GROUP_ACCESS(AnimationEvents)

#define VORLIX_ANIMATION_EVENTS(X) \
    X(AnimationCompleted, StringEventHandler, (const std::string& endedEvent), (endedEvent))
    VORLIX_ANIMATION_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
