#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

namespace vorlix {

/// Taps and falls during a level.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct LevelEvents {
    VORLIX_EVENT_GROUP_ACCESS(LevelEvents)

#define VORLIX_LEVEL_EVENTS(X)            \
    X(LevelClicked, EventHandler, (), ()) \
    X(BlockFell, EventHandler, (), ())
    VORLIX_LEVEL_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
