#include "core/events/EventCenter.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

// Made with the engine's other services, and gone only after every scene's OnDestroy, so that
// handlers unsubscribing during shutdown still find it.
EventCenter& EventCenter::Of(Engine& engine) { return engine.Service<EventCenter>(); }

EventCenter& EventCenterOf(Engine& engine) { return EventCenter::Of(engine); }

#define VORLIX_DEFINE_GROUP_ACCESS(Group)                              \
    Group& Group::Of(EventCenter& eventCenter) { return eventCenter; } \
    Group& Group::Of(Engine& engine) { return EventCenter::Of(engine); }
VORLIX_DEFINE_GROUP_ACCESS(NavigationEvents)
VORLIX_DEFINE_GROUP_ACCESS(SplashEvents)
VORLIX_DEFINE_GROUP_ACCESS(AnimationEvents)
VORLIX_DEFINE_GROUP_ACCESS(LevelEvents)
VORLIX_DEFINE_GROUP_ACCESS(ProgressEvents)
VORLIX_DEFINE_GROUP_ACCESS(ShopEvents)
VORLIX_DEFINE_GROUP_ACCESS(SettingsEvents)
VORLIX_DEFINE_GROUP_ACCESS(AdEvents)
#undef VORLIX_DEFINE_GROUP_ACCESS

} // namespace vorlix
