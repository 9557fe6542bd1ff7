#pragma once

#include "core/events/Event.hpp"
#include "core/events/Subscription.hpp"

#include <cstddef>
#include <vector>

namespace vorlix {

/// The bus subscriptions of one owner, kept as a member of it: every handler subscribed here
/// leaves the bus when the owner clears them (its removeListeners) or, at the latest, when the
/// owner is destroyed. Nobody writes an unsubscribe per event.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    /// Subscribes `method` of `object` to `event`, at the end of its list.
    template <class T, class Method, class... Args>
    void Add(Event<Args...>& event, T* object, Method method) {
        held.push_back(event.Connect(object, method));
    }

    /// Unsubscribes everything, in the order it was subscribed.
    void Clear() {
        for (Subscription& subscription : held) subscription.Reset();
        held.clear();
    }

    std::size_t Count() const { return held.size(); }

private:
    std::vector<Subscription> held;
};

} // namespace vorlix
