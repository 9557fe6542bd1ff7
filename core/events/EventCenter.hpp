#pragma once

#include "core/events/Event.hpp"
#include "core/events/EventHandlers.hpp"
#include "core/events/EventList.hpp"

#include <string>
#include <type_traits>

namespace vorlix {

class Engine;

namespace detail {
template <class Signature>
struct EventFor;
template <class... Args>
struct EventFor<void(Args...)> {
    using Type = Event<Args...>;
};
} // namespace detail

/// The event whose handlers take the parameters of `Signature` (a `void(...)` function type).
template <class Signature>
using EventOf = typename detail::EventFor<Signature>::Type;

/// The game's event bus, one for each engine: every event of EventList.hpp, each an ordered
/// list of handlers. A component subscribes through its `Subscriptions`
/// (`listeners.Add(eventCenter->OnBlockFell, this, &LevelScene::OnBlockFell)`), which take the
/// handler off again when it goes; raise with `TriggerBlockFell()`. A raise is synchronous,
/// calls the handlers in subscription order and may nest.
class EventCenter {
public:
    /// The bus of the running engine (Engine::Current()), created on first use and never replaced
    /// while that engine lives. Only for code with no engine at hand: a component asks
    /// `Of(GetEngine())`.
    static EventCenter& Instance();
    /// The bus of a given engine.
    static EventCenter& Of(Engine& engine);

    EventCenter(const EventCenter&) = delete;
    EventCenter& operator=(const EventCenter&) = delete;

#define VORLIX_DECLARE_EVENT(name, kind, parameters, arguments) \
    EventOf<void parameters> On##name;                          \
    void Trigger##name parameters { On##name.Raise arguments; } \
    static_assert(std::is_same_v<EventOf<void parameters>::Handler, kind>, "On" #name " takes a " #kind);
    VORLIX_EVENT_LIST(VORLIX_DECLARE_EVENT)
#undef VORLIX_DECLARE_EVENT

private:
    friend class Engine; // each engine makes its own bus
    EventCenter() = default;
};

} // namespace vorlix
