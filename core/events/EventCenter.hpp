#pragma once

#include "core/events/AdEvents.hpp"
#include "core/events/AnimationEvents.hpp"
#include "core/events/LevelEvents.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/events/SettingsEvents.hpp"
#include "core/events/ShopEvents.hpp"
#include "core/events/SplashEvents.hpp"

// Every event of the bus, group after group, in the order the bus is made of them.
// clang-format off
#define VORLIX_EVENT_LIST(X)                                                  \
    VORLIX_NAVIGATION_EVENTS(X) VORLIX_SPLASH_EVENTS(X) VORLIX_ANIMATION_EVENTS(X) \
    VORLIX_LEVEL_EVENTS(X) VORLIX_PROGRESS_EVENTS(X) VORLIX_SHOP_EVENTS(X)     \
    VORLIX_SETTINGS_EVENTS(X) VORLIX_AD_EVENTS(X)
// clang-format on

namespace vorlix {

class Engine;

/// The game's event bus, one for each engine: every event of the groups it is made of, each an
/// ordered list of handlers. A component subscribes through its `Subscriptions`
/// (`listeners.Add(eventCenter->OnBlockFell, this, &LevelScene::OnBlockFell)`), which take the
/// handler off again when it goes; raise with `TriggerBlockFell()`. A raise is synchronous,
/// calls the handlers in subscription order and may nest.
///
/// Code that uses one group includes only that group's header and reaches it with
/// `LevelEvents::Of(engine)` (or `Of(*eventCenter)`), so that a new event recompiles only the
/// code of its group.
class EventCenter : public NavigationEvents,
                    public SplashEvents,
                    public AnimationEvents,
                    public LevelEvents,
                    public ProgressEvents,
                    public ShopEvents,
                    public SettingsEvents,
                    public AdEvents {
public:
    /// The bus of `engine`, created on first use and never replaced while that engine lives; a
    /// component asks `Of(GetEngine())`.
    static EventCenter& Of(Engine& engine);

    EventCenter(const EventCenter&) = delete;
    EventCenter& operator=(const EventCenter&) = delete;

private:
    friend class Engine; // each engine makes its own bus
    EventCenter() = default;
};

} // namespace vorlix
