#pragma once

#include "core/events/EventDomain.hpp"
#include "core/events/EventHandlers.hpp"

namespace vorlix {

/// Changes of the player's progress, which the game controller applies and saves.
/// One group of the bus (EventCenter); a new event of the group is one new line here.
struct ProgressEvents {
    VORLIX_EVENT_GROUP_ACCESS(ProgressEvents)

#define VORLIX_PROGRESS_EVENTS(X)                                                      \
    X(ChangeCurrentLocation, IntEventHandler, (int current), (current))                \
    X(NewHighScore, IntEventHandler, (int value), (value))                             \
    X(AddToTotalCount, IntIntEventHandler, (int total, int matched), (total, matched)) \
    X(AdjustGemCount, IntEventHandler, (int value), (value))                           \
    X(PostLevelUpdateCompleted, EventHandler, (), ())
    VORLIX_PROGRESS_EVENTS(VORLIX_DECLARE_EVENT)
};

} // namespace vorlix
