#pragma once

#include "core/events/Event.hpp"

#include <type_traits>

namespace vorlix {

class Engine;
class EventCenter;

namespace detail {
template <class Signature>
struct EventFor;
template <class... Args>
struct EventFor<void(Args...)> {
    using Type = Event<Args...>;
};

// The one place outside the bus that may call an event's Raise: the raise operations of the
// event groups below.
struct EventRaise {
    template <class... Args>
    static auto Of(const Event<Args...>& event) {
        return [&event](Args... args) { event.Raise(args...); };
    }
};
} // namespace detail

/// The bus of `engine` as a whole, for code that keeps it without using its events itself.
EventCenter& EventCenterOf(Engine& engine);

/// The event whose handlers take the parameters of `Signature` (a `void(...)` function type).
template <class Signature>
using EventOf = typename detail::EventFor<Signature>::Type;

} // namespace vorlix

// One line of an event group's list, X(Name, HandlerKind, (parameters), (arguments)), becomes the
// event `OnName`, whose handlers are of HandlerKind (EventHandlers.hpp), and its raise
// `TriggerName(parameters)`.
#define VORLIX_DECLARE_EVENT(name, kind, parameters, arguments)                   \
    EventOf<void parameters> On##name;                                            \
    void Trigger##name parameters { detail::EventRaise::Of(On##name) arguments; } \
    static_assert(std::is_same_v<EventOf<void parameters>::Handler, kind>, "On" #name " takes a " #kind);

// The two ways to reach a group of the bus, declared in the group so that code using only that
// group includes only its header: of a bus, of an engine.
#define VORLIX_EVENT_GROUP_ACCESS(Group)        \
    static Group& Of(EventCenter& eventCenter); \
    static Group& Of(Engine& engine);
