#include "core/events/EventCenter.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

EventCenter& EventCenter::Instance() { return Of(Engine::Current()); }

// Made with the engine's other services, and gone only after every scene's OnDestroy, so that
// handlers unsubscribing during shutdown still find it.
EventCenter& EventCenter::Of(Engine& engine) { return engine.Service<EventCenter>(); }

} // namespace vorlix
